// AppsflyerConfiguration: its field table and the custom configuration.
#include "sdk/appsflyer/AppsflyerConfiguration.h"

#include "engine/storage/Settings.h"

namespace Corvane::QuorumSDK::Core {

namespace {

// Keeps one optional pair of keys for the whole process in a function-local static, built on first
// use. SetConfig replaces both keys at once, LoadFrom goes through it, and CustomConfig returns a
// reference to that same object, so a later SetConfig or ClearConfig shows through it.
std::optional<AppsflyerConfiguration>& Custom() {
    static std::optional<AppsflyerConfiguration> custom;
    return custom;
}

}  // namespace

void AppsflyerConfiguration::SetConfig(std::string_view devKey, std::string_view appId) {
    Custom() = AppsflyerConfiguration{std::string(devKey), std::string(appId)};
}

const std::optional<AppsflyerConfiguration>& AppsflyerConfiguration::CustomConfig() { return Custom(); }

void AppsflyerConfiguration::ClearConfig() { Custom().reset(); }

bool AppsflyerConfiguration::LoadFrom(const bopper::Settings& settings) {
    const std::string devKey = settings.GetString(kDevKeySetting, "");
    const std::string appId = settings.GetString(kAppIdSetting, "");
    // One non-empty key is enough: an empty devKey with appId "x" installs both as read, while two
    // empty texts leave an earlier configuration untouched.
    if (devKey.empty() && appId.empty()) return false;
    SetConfig(devKey, appId);
    return true;
}

const bopper::reflect::ClassInfo<AppsflyerConfiguration>& AppsflyerConfiguration::Reflection() {
    static const bopper::reflect::ClassInfo<AppsflyerConfiguration> info{
        bopper::reflect::Field("devKey", &AppsflyerConfiguration::devKey),
        bopper::reflect::Field("appId", &AppsflyerConfiguration::appId)};
    return info;
}

}  // namespace Corvane::QuorumSDK::Core
