// RemoteConfig: its fields.
#include "sdk/firebase/RemoteConfig.h"

namespace Corvane::QuorumSDK::Core {

// Lists the asset's fields for the reflection layer, in a table made on the first call. Each name
// is plain text, so renaming a member leaves its entry's name unchanged.
const bopper::reflect::ClassInfo<RemoteConfig>& RemoteConfig::Reflection() {
    static const bopper::reflect::ClassInfo<RemoteConfig> info{
        bopper::reflect::Field("IsDeveloperMode", &RemoteConfig::IsDeveloperMode),
        bopper::reflect::Field("remoteConfigFetchTimeExpire", &RemoteConfig::remoteConfigFetchTimeExpire),
        bopper::reflect::Field("DefaultConfigs", &RemoteConfig::DefaultConfigs),
    };
    return info;
}

}  // namespace Corvane::QuorumSDK::Core
