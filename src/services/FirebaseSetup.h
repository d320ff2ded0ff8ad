// FirebaseSetup: a bare component that hands a user id and user properties to the SDK's Firebase
// analytics back end, with no check and no log; nothing calls it.
#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace bopper {

class FirebaseSetup : public Component {
public:
    void SetUserId(std::string_view userId);
    void SetUserProperty(std::string_view key, std::string_view value);
};

}  // namespace bopper
