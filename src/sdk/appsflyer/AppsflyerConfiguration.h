// AppsflyerConfiguration: the attribution back end's keys — the dev key and the app id — as read
// from the configuration asset "appsflyer", or installed by SetConfig, which takes precedence.
// Nothing is built in: the shipped asset holds empty values, and the real ones are the stored
// settings "appsflyer.devKey" and "appsflyer.appId" (AppsflyerService installs them with
// SetConfig when it starts, if either is set). The dev key is a secret: it is never logged.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace bopper {
class Settings;
}

namespace Corvane::QuorumSDK::Core {

struct AppsflyerConfiguration {
    std::string devKey;
    std::string appId;

    static constexpr const char* kDevKeySetting = "appsflyer.devKey";
    static constexpr const char* kAppIdSetting = "appsflyer.appId";

    // Installs a custom configuration for the rest of the run.
    static void SetConfig(std::string_view devKey, std::string_view appId);
    // The custom configuration; none until SetConfig.
    static const std::optional<AppsflyerConfiguration>& CustomConfig();
    // Forgets it (tests).
    static void ClearConfig();
    // SetConfig from the stored settings when either key holds a value; true when it did.
    static bool LoadFrom(const bopper::Settings& settings);

    static const bopper::reflect::ClassInfo<AppsflyerConfiguration>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
