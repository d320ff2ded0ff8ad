// IFirebaseMessaging: a push-messaging service: the callbacks that hear of received messages and
// of the registration token.
#pragma once

#include "sdk/firebase/FirebaseMessage.h"

#include <functional>
#include <string>

namespace Corvane::QuorumSDK::Core {

class IFirebaseMessaging {
public:
    using MessageCallback = std::function<void(const FirebaseMessage&)>;
    using TokenCallback = std::function<void(const std::string&)>;

    virtual ~IFirebaseMessaging() = default;
    virtual MessageCallback& OnMessageReceived() = 0;
    virtual TokenCallback& OnTokenReceived() = 0;
};

}  // namespace Corvane::QuorumSDK::Core
