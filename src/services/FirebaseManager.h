// FirebaseManager: the game's remote configuration and the analytics user, a scene-persistent
// single instance. Init fixes the document the run starts from — the one stored by the last
// fetch, else the built-in default, else none — then waits, frame by frame, for the SDK's
// analytics back end to come up and, once it is available, fetches the remote parameters
// (RemoteConfigBackend), activates them and rebuilds the document from them (ShowAllConfigs),
// which is stored for the next start. The start-up parses the document once; a fetch that ends
// after that changes only what the next start reads.
//
// A rebuilt document that is not a JSON object (a parameter that is not JSON text) is not stored:
// the last good one stays, with a warning. The document itself is never logged, only its size and
// its keys.
//
// Holds: the asset roots the built-in document is read from (`resources`, set by the author).
// Publishes: onCheckFirebaseDependencyFinish(true) when the analytics check is over;
// onRemoteConfigFetchComplete(true) when fetched values are active and stored, (false) when the
// fetch was cancelled or failed.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"
#include "sdk/firebase/TaskStatus.h"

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

    // Called once at start-up: fixes the document and starts the analytics check (checked at once,
    // then once a frame), which starts the fetch when the analytics are available.
    void Init();
    const std::string& GetDefaultConfig() const { return defaultsConfig; }
    // True once this run's fetch is over, whichever way it went, or will not happen (the analytics
    // did not come up): nothing more will change the document in this run.
    bool IsRemoteConfigFetchOver() const { return _fetchOver; }

    // Rebuilds the document from the back end's keys and values, in key order, and stores it
    // (with no keys the current document stays, and is stored again).
    void ShowAllConfigs();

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
    Routine CheckFirebaseDependency();
    void FetchDataAsync();
    void OnFetchComplete(Corvane::QuorumSDK::Core::TaskStatus status);
    void FetchFailed();
    std::optional<nlohmann::json> ParseDocument() const;
    static void LogParseError(std::string_view message);

    bool _fetchOver = false;
};

}  // namespace bopper
