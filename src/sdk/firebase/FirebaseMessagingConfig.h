// FirebaseMessagingConfig: the messaging service's configuration asset ("FirebaseMessagingConfig"):
// the topics it subscribes to.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

struct FirebaseMessagingConfig {
    std::vector<std::string> Topics;

    static const bopper::reflect::ClassInfo<FirebaseMessagingConfig>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
