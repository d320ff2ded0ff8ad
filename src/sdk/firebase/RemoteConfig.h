// RemoteConfig: the remote-config service's configuration asset ("FirebaseRemoteConfig"): the
// hours a fetched document is kept before the next fetch asks again, and the default parameters.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "sdk/firebase/Config.h"

#include <vector>

namespace Corvane::QuorumSDK::Core {

struct RemoteConfig {
    bool IsDeveloperMode = false;  // not used
    float remoteConfigFetchTimeExpire = 0.0f;
    std::vector<Config> DefaultConfigs;

    static const bopper::reflect::ClassInfo<RemoteConfig>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
