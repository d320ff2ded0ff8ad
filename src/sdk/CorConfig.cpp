// CorConfig: reading the settings.
#include "sdk/CorConfig.h"

#include "engine/storage/Settings.h"

namespace bopper::sdk {

void CorConfig::LoadFrom(const Settings& settings) { APP_GROUP_ID = settings.GetString(kAppGroupIdKey, ""); }

}  // namespace bopper::sdk
