// CorConfig: reading the settings and keeping the store.
#include "sdk/CorConfig.h"

#include "engine/storage/Settings.h"

namespace Corvane::QuorumSDK::Core {

void CorConfig::LoadFrom(const bopper::Settings& settings) { APP_GROUP_ID = settings.GetString(kAppGroupIdKey, ""); }

void CorConfig::Bind(bopper::Settings* settings) {
    _settings = settings;
    if (settings) LoadFrom(*settings);
    else APP_GROUP_ID.clear();
}

}  // namespace Corvane::QuorumSDK::Core
