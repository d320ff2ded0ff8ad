// CorConfig: the SDK layer's settings: the app-group id (a stored setting, empty until loaded;
// nothing is built in), the longest text shown whole, and the settings store the layer's services
// read and write (the analytics back ends keep their counts and ids there, and read their
// addresses and keys from it).
//
// The SDK layer sits above the game's services, so it cannot reach the game's binding of the store
// (StoredSettings); that binding hands the same store here (StoredSettings::Bind calls Bind), so
// whatever binds the game's store binds the SDK's too. The data folder comes from the running
// engine (Application::persistentDataPath), as for the shared folder.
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

    // Keeps `settings` as the SDK layer's store and loads from it; null unbinds (the services then
    // keep nothing and read every setting as its default). The store must outlive its binding.
    static void Bind(bopper::Settings* settings);
    // The bound store; may be null.
    static bopper::Settings* GetSettings() { return _settings; }

private:
    static inline bopper::Settings* _settings = nullptr;
};

}  // namespace Corvane::QuorumSDK::Core
