// FirebaseManager: where the document comes from, the analytics check, the fetch and its
// outcomes, rebuilding and storing the document, and the analytics user.
#include "services/FirebaseManager.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "sdk/Bootstrap.h"
#include "sdk/Development.h"
#include "sdk/IDebug.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/RemoteConfigBackend.h"
#include "services/StoredSettings.h"

#include <chrono>
#include <ctime>
#include <exception>

namespace bopper {
namespace {

using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::FetchFailureReason;
using Corvane::QuorumSDK::Core::FirebaseAnalyticsService;
using Corvane::QuorumSDK::Core::LastFetchStatus;
using Corvane::QuorumSDK::Core::RemoteConfigBackend;
using Corvane::QuorumSDK::Core::ServiceStatus;
using Corvane::QuorumSDK::Core::TaskStatus;

// The fetch's lines go through the SDK's logger with the tag in front (the texts carry it too).
void Write(const std::string& text, LogLevel type) {
    const std::string line = "[RemoteConfig] " + text;
    // Falls back to the SDK's Development log while no IDebug is registered, so the fetch's lines
    // are written either way.
    if (auto* debug = Bootstrap::GetService<Corvane::QuorumSDK::Core::IDebug>())
        debug->WriteLog(line, type);
    else
        Corvane::QuorumSDK::Core::Development::Log(line, type);
}

// Formats in UTC through gmtime_r, so the text does not depend on the machine's time zone: the
// clock's epoch gives "1970-01-01 00:00:00 UTC". That is 23 characters, well within the buffer.
std::string UtcText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Whether `document` is a JSON object; `why` (never quoting it) when not.
bool IsJsonObject(std::string_view document, std::string& why) {
    try {
        if (JsonDocument::Parse(document).is_object()) return true;
        why = "it is not a JSON object";
    } catch (const JsonDocument::ParseError& e) {
        why = e.what();
        // The parser's message goes on after "; last read" with a piece of the text it was
        // reading. Cutting there keeps parameter values out of the log while the position and the
        // kind of error stay.
        if (const auto cut = why.find("; last read"); cut != std::string::npos) why.resize(cut);
    }
    return false;
}

}  // namespace

void FirebaseManager::Init() {
    // With neither a stored nor a built-in document this stays empty, which ParseConfig answers
    // with T's defaults.
    defaultsConfig.clear();
    if (std::optional<std::string> stored = StoredSettings::GetString("FirebaseManager", REMOTE_CONFIG_PREF)) {
        defaultsConfig = std::move(*stored);
    } else if (!resources) {
        Log::Warning("[FirebaseManager] | Init | no asset roots are set; the built-in configuration is not read");
    } else if (std::optional<std::string> builtIn = resources->LoadText(DEFAULT_CONFIG_RESOURCE)) {
        defaultsConfig = std::move(*builtIn);
    }
    // Reset before the routine starts: its first check runs at once and may already set these
    // flags, so a reset after StartRoutine could wipe out its result.
    IsFirebaseAnalyticInitSuccess = false;
    IsRemoteConfigFetchComplete = false;
    _fetchOver = false;
    if (!GetSceneObject().IsActiveInHierarchy()) {
        // An inactive manager checks nothing: the run goes on without analytics or a fetch.
        _fetchOver = true;
        // The argument is true here too and says only that the check is over;
        // IsFirebaseAnalyticInitSuccess tells whether analytics came up.
        if (onCheckFirebaseDependencyFinish) onCheckFirebaseDependencyFinish(true);
        return;
    }
    StartRoutine(CheckFirebaseDependency());
}

Routine FirebaseManager::CheckFirebaseDependency() {
    FirebaseAnalyticsService* analytics = Bootstrap::GetService<FirebaseAnalyticsService>();
    // Waits only while a service exists and is still starting. No service, or any other status,
    // ends the loop at once; there is no time limit on a service that stays in Initializing.
    while (analytics && (analytics->GetStatus() == ServiceStatus::None ||
                         analytics->GetStatus() == ServiceStatus::Initializing)) {
        co_await NextFrame{};
        // Looked up again after each frame, because the pointer from before the suspension may no
        // longer be the registered service.
        analytics = Bootstrap::GetService<FirebaseAnalyticsService>();
    }
    IsFirebaseAnalyticInitSuccess = analytics && analytics->GetStatus() == ServiceStatus::Available;
    // Called after the flag is set and before the fetch starts, so a listener can already call
    // SetUserId or SetUserProperty and pass their check.
    if (onCheckFirebaseDependencyFinish) onCheckFirebaseDependencyFinish(true);
    // Without analytics there is no fetch and no onRemoteConfigFetchComplete; code waiting for the
    // outcome sees it through IsRemoteConfigFetchOver.
    if (IsFirebaseAnalyticInitSuccess)
        FetchDataAsync();
    else
        _fetchOver = true;
}

void FirebaseManager::FetchDataAsync() {
    RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
    if (!backend) {
        _fetchOver = true;
        return;
    }
    // The answer may come after this manager is destroyed. The lambda holds a bare this, so the
    // token has to be asked before any member is touched.
    backend->FetchAsync(std::chrono::seconds(0), [this, alive = Token()](TaskStatus status) {
        if (alive.IsAlive()) OnFetchComplete(status);
    });
}

// Sets the flag before calling the listener, so one that reads IsRemoteConfigFetchOver inside the
// call already gets true. IsRemoteConfigFetchComplete stays false.
void FirebaseManager::FetchFailed() {
    _fetchOver = true;
    if (onRemoteConfigFetchComplete) onRemoteConfigFetchComplete(false);
}

// Judges the fetch in two stages: first how the task itself ended, then what the back end recorded
// about the fetch. A task that ran to its end can still carry a Failure or Pending record, so both
// are needed before activating.
void FirebaseManager::OnFetchComplete(TaskStatus status) {
    if (status == TaskStatus::Cancelled) {
        Write("[RemoteConfig] Fetch canceled.", LogLevel::Warning);
        return FetchFailed();
    }
    if (status == TaskStatus::Faulted) {
        Write("[RemoteConfig] Fetch encountered an error.", LogLevel::Error);
        return FetchFailed();
    }
    Write("[RemoteConfig] Fetch completed successfully!", LogLevel::Log);
    RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
    // Looked up afresh, since the instance that started the fetch may be gone by the time the
    // answer arrives.
    if (!backend) return FetchFailed();
    const auto& info = backend->Info();
    // Only Success goes on to activation. Pending and Failure leave the document as it is and end
    // the wait through _fetchOver alone, without calling onRemoteConfigFetchComplete.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Write("[RemoteConfig] Latest Fetch call still pending.", LogLevel::Log);
            _fetchOver = true;
            return;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Write("[RemoteConfig] Fetch throttled until " + UtcText(info.throttledEndTime), LogLevel::Log);
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Write("[RemoteConfig] Fetch failed for unknown reason", LogLevel::Log);
            _fetchOver = true;
            return;
        case LastFetchStatus::Success:
            break;
    }
    Write("[RemoteConfig] Remote data loaded and ready (last fetch time " + UtcText(info.fetchTime) + ").", LogLevel::Log);
    // ShowAllConfigs runs in the callback because the values must be active before the document is
    // built from them. The flags and the event come after it, so a listener finds the document
    // already rebuilt.
    backend->ActivateAsync([this, alive = Token()](TaskStatus, bool) {
        if (!alive.IsAlive()) return;
        ShowAllConfigs();
        IsRemoteConfigFetchComplete = true;
        _fetchOver = true;
        if (onRemoteConfigFetchComplete) onRemoteConfigFetchComplete(true);
    });
}

void FirebaseManager::ShowAllConfigs() {
    try {
        const RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
        // No back end is treated like a back end with no keys: the current document is kept.
        const std::vector<std::string> keys = backend ? backend->Keys() : std::vector<std::string>{};
        std::string document;
        std::string keyNames;
        if (!keys.empty()) {
            document = "{";
            for (std::size_t i = 0; i < keys.size(); ++i) {
                // The key written as a JSON string, so that a key with a quote in it stays one key.
                document += nlohmann::json(keys[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                document += ':';
                // The value is put in as raw JSON text, not quoted, so numbers, lists and objects
                // keep their type: a = 1 and b = {"x":2} give {"a":1,"b":{"x":2}}. A bare word
                // such as hello gives {"a":hello}, which fails the check below and rejects the
                // whole document.
                document += backend->GetValue(keys[i]).StringValue;
                if (i + 1 < keys.size()) document += ',';
                keyNames += (i ? ", " : "") + keys[i];
            }
            document += "}";
        }
        Log::Info("ShowAllConfigs::: " + std::to_string(document.size()) + " bytes, keys: " +
                  (keyNames.empty() ? std::string("none") : JsonDocument::Printable(keyNames)));
        if (!document.empty()) {
            std::string why;
            if (IsJsonObject(document, why)) {
                defaultsConfig = std::move(document);
            } else {
                Log::Warning("[RemoteConfig] the fetched parameters do not make a JSON document (" +
                             std::to_string(document.size()) + " bytes: " + JsonDocument::Printable(why) +
                             "); it is not stored and the last good one stays");
                // Leaves before SetString, so both defaultsConfig and the stored copy keep their
                // earlier content.
                return;
            }
        }
        StoredSettings::SetString(REMOTE_CONFIG_PREF, defaultsConfig);
        StoredSettings::Save();
    } catch (const std::exception& e) {
        // A standard exception stops here instead of leaving through the back end's callback, so
        // the activation step that called this still sets its flags and calls its listener.
        Log::Error("[RemoteConfig] GetRemoteConfigJson: " + JsonDocument::Printable(e.what()));
    }
}

// Turns a syntax error into a logged nullopt, which ParseConfig answers with T's defaults.
// ParseConfig handles the empty document before calling this, so an absent configuration logs no
// error.
std::optional<nlohmann::json> FirebaseManager::ParseDocument() const {
    try {
        return JsonDocument::Parse(defaultsConfig);
    } catch (const JsonDocument::ParseError& e) {
        LogParseError(e.what());
        return std::nullopt;
    }
}

// Shared with the ParseConfig template, so text that is not JSON and JSON that does not fit T are
// reported in the same form.
void FirebaseManager::LogParseError(std::string_view message) {
    Log::Error("ParseConfig: error: " + std::string(message));
}

// A call made before the check succeeds is dropped, not queued; the caller has to repeat it after
// onCheckFirebaseDependencyFinish.
void FirebaseManager::SetUserId(std::string_view userId) {
    if (!IsFirebaseAnalyticInitSuccess) return;
    Log::Info("SetUserId::userId:: " + std::string(userId));
    if (auto* analytics = Bootstrap::GetService<FirebaseAnalyticsService>()) analytics->SetUserId(userId);
}

void FirebaseManager::SetUserProperty(std::string_view key, std::string_view value) {
    if (!IsFirebaseAnalyticInitSuccess) return;
    Log::Info("SetUserProperty::key:: " + std::string(key) + " ::value: " + std::string(value));
    // The flag records the result of the start-up check only, so the service is still looked up
    // and tested for null here.
    if (auto* analytics = Bootstrap::GetService<FirebaseAnalyticsService>()) analytics->SetUserProperty(key, value);
}

}  // namespace bopper
