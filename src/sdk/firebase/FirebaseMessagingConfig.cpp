// FirebaseMessagingConfig: its fields.
#include "sdk/firebase/FirebaseMessagingConfig.h"

namespace Corvane::QuorumSDK::Core {

// Tells the reflection layer of the asset's one field, through a table built on the first call and
// shared by later ones.
const bopper::reflect::ClassInfo<FirebaseMessagingConfig>& FirebaseMessagingConfig::Reflection() {
    static const bopper::reflect::ClassInfo<FirebaseMessagingConfig> info{
        bopper::reflect::Field("Topics", &FirebaseMessagingConfig::Topics),
    };
    return info;
}

}  // namespace Corvane::QuorumSDK::Core
