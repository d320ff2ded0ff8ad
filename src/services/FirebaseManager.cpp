// The remote-configuration document: where it comes from and how it is read.
#include "services/FirebaseManager.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "services/StoredSettings.h"

namespace bopper {

void FirebaseManager::Init() {
    defaultsConfig.clear();
    if (std::optional<std::string> stored = StoredSettings::GetString("FirebaseManager", REMOTE_CONFIG_PREF)) {
        defaultsConfig = std::move(*stored);
    } else if (!resources) {
        Log::Warning("[FirebaseManager] | Init | no asset roots are set; the built-in configuration is not read");
    } else if (std::optional<std::string> builtIn = resources->LoadText(DEFAULT_CONFIG_RESOURCE)) {
        defaultsConfig = std::move(*builtIn);
    }

    // The analytics check: with no back end to wait for, it is over at once and failed.
    IsFirebaseAnalyticInitSuccess = false;
    if (onCheckFirebaseDependencyFinish) onCheckFirebaseDependencyFinish(true);
}

std::optional<nlohmann::json> FirebaseManager::ParseDocument() const {
    try {
        return JsonDocument::Parse(defaultsConfig);
    } catch (const JsonDocument::ParseError& e) {
        LogParseError(e.what());
        return std::nullopt;
    }
}

void FirebaseManager::LogParseError(std::string_view message) {
    Log::Error("ParseConfig: error: " + std::string(message));
}

void FirebaseManager::SetUserId(std::string_view userId) {
    if (!IsFirebaseAnalyticInitSuccess) return;
    Log::Info("SetUserId::userId:: " + std::string(userId));
}

void FirebaseManager::SetUserProperty(std::string_view key, std::string_view value) {
    if (!IsFirebaseAnalyticInitSuccess) return;
    Log::Info("SetUserProperty::key:: " + std::string(key) + " ::value: " + std::string(value));
}

}  // namespace bopper
