// FirebaseManager: keeps the remote-configuration document and parses it into the game's
// configuration model, a scene-persistent single instance. The document is fixed at Init:
// the one stored by the last fetch, else the built-in default, else none. The game has no
// remote-configuration or analytics back end yet, so nothing is fetched and the analytics
// are never up; the stored document is only ever read here.
//
// Holds: the asset roots the built-in document is read from (`resources`, set by the author).
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "engine/resources/Resources.h"
#include "framework/SingletonMono.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bopper {

class FirebaseManager : public GFramework::Utils::SingletonMono<FirebaseManager> {
public:
    // Storage key of the last fetched document.
    static constexpr std::string_view REMOTE_CONFIG_PREF = "REMOTE_CONFIG_PREF";
    // The document used when none has been stored yet.
    static constexpr std::string_view DEFAULT_CONFIG_RESOURCE = "configs/firebaseconfig";

    const Resources* resources = nullptr;

    std::function<void(bool)> onRemoteConfigFetchComplete;
    std::function<void(bool)> onCheckFirebaseDependencyFinish;
    bool IsFirebaseAnalyticInitSuccess = false;
    bool IsRemoteConfigFetchComplete = false;
    bool isFetchCompleted = false;  // not used
    std::string defaultsConfig;

    // Called once at start-up: fixes the document, then reports the analytics check finished
    // (with no back end the analytics stay unavailable and nothing is fetched).
    void Init();
    const std::string& GetDefaultConfig() const { return defaultsConfig; }

    // The document parsed into a new T: members it has replace T's defaults (a list or object
    // as a whole), members it lacks keep them. No document gives T's defaults; a document that
    // is not JSON or does not fit T gives them too, with the error "ParseConfig: error: ...".
    template <reflect::Reflected T>
    T ParseConfig() const {
        T config{};
        if (defaultsConfig.empty()) return config;
        std::optional<nlohmann::json> document = ParseDocument();
        if (!document) return config;
        try {
            reflect::ReadObject(*document, config);
        } catch (const reflect::JsonError& e) {
            LogParseError(e.Message());
            return T{};
        } catch (const nlohmann::json::exception& e) {
            LogParseError(e.what());
            return T{};
        }
        return config;
    }

    // Only once the analytics are up; until then nothing is set and nothing logged.
    void SetUserId(std::string_view userId);
    void SetUserProperty(std::string_view key, std::string_view value);

private:
    std::optional<nlohmann::json> ParseDocument() const;
    static void LogParseError(std::string_view message);
};

}  // namespace bopper
