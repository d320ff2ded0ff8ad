// CorConfig: reading the settings.
#include "sdk/CorConfig.h"

#include "engine/storage/Settings.h"

namespace Corvane::QuorumSDK::Core {

void CorConfig::LoadFrom(const bopper::Settings& settings) { APP_GROUP_ID = settings.GetString(kAppGroupIdKey, ""); }

}  // namespace Corvane::QuorumSDK::Core
