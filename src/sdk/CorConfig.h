// CorConfig: the SDK layer's settings: the app-group id (a stored setting, empty until loaded;
// nothing is built in) and the longest text shown whole.
#pragma once

#include <string>

namespace bopper {
class Settings;
}

namespace Corvane::QuorumSDK::Core {

class CorConfig {
public:
    static inline std::string APP_GROUP_ID;
    static constexpr int TEXT_DISPLAY_LIMIT = 20;

    // The stored key of APP_GROUP_ID.
    static constexpr const char* kAppGroupIdKey = "sdk.appGroupId";
    // Reads APP_GROUP_ID from `settings` (empty when the key is absent).
    static void LoadFrom(const bopper::Settings& settings);
};

}  // namespace Corvane::QuorumSDK::Core
