// RemoteConfigBackend: fetching, reading and activating the parameters.
#include "sdk/firebase/RemoteConfigBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebClient.h"
#include "sdk/Development.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Corvane::QuorumSDK::Core {

// Holds the default, fetched and active parameters and moves documents between them. FetchAsync
// takes a document from the web or the built-in resource, and the result travels as an Outcome to
// Finish, which records it and answers the caller. A fetched document affects no read until
// ActivateAsync copies it to the active set, which reads search before the defaults. Answers that
// need no web request wait in a queue that Update empties. An Outcome starts as Failed, so paths
// that only log a problem need not set it.
struct RemoteConfigBackend::Outcome {
    enum Kind { Document, Throttled, Failed, Cancelled } kind = Failed;
    Values values;
};

namespace {

void Warn(const std::string& line) { Development::Log("[RemoteConfig] " + line, bopper::LogLevel::Warning); }

// The document's members in order, each with its JSON text; none (with `why`) when it is not a
// JSON object. `why` never quotes the text.
std::optional<RemoteConfigBackend::Values> ReadDocument(std::string_view text, std::string& why) {
    try {
        // This pass only checks the text. The plain json type sorts members by key, so its result
        // cannot give the document's own order.
        const nlohmann::json checked = bopper::JsonDocument::Parse(text);
        if (!checked.is_object()) {
            why = std::string("it is not a JSON object but ") + (checked.is_array() ? "an array" : "a single value");
            return std::nullopt;
        }
    } catch (const bopper::JsonDocument::ParseError& e) {
        // The parser's message ends with the last token it read: a piece of the text.
        std::string message = e.what();
        // Everything from the marker on is cut, so the line that gets logged holds the position
        // and the kind of error but no piece of the document.
        if (const auto cut = message.find("; last read"); cut != std::string::npos) message.resize(cut);
        why = "it is not JSON (" + message + ")";
        return std::nullopt;
    }
    // Parsed again keeping the members' order; the limits were checked above.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
    RemoteConfigBackend::Values values;
    values.reserve(ordered.size());
    // Each value is kept as compact JSON text, so {"b":2,"a":"x"} gives b with 2 and then a with
    // "x", its quotes included. The replace handler makes dump substitute bytes that are not UTF-8
    // instead of throwing.
    for (const auto& [key, value] : ordered.items())
        values.emplace_back(key, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return values;
}

}  // namespace

RemoteConfigBackend* RemoteConfigBackend::DefaultInstance() {
    bopper::Engine* engine = bopper::Engine::Current();
    if (!engine) return nullptr;
    bopper::SceneManager& scenes = engine->GetSceneManager();
    if (auto* found = scenes.FindObjectOfType<RemoteConfigBackend>(true)) return found;
    bopper::SceneObject& object = scenes.CreateObject("RemoteConfig");
    // The persistent object keeps the active values, the defaults and the time of the last fetch
    // across scene changes.
    scenes.DontDestroyOnLoad(object);
    return &object.AddComponent<RemoteConfigBackend>();
}

void RemoteConfigBackend::FetchAsync(std::chrono::duration<double> cacheExpiration, std::function<void(TaskStatus)> done) {
    const Clock::time_point t = now();
    // Both conditions must hold, so a later success or another kind of failure lifts the wait
    // early. Completed here means only that the call has ended: no request is made and _info is
    // left as it was.
    if (_info.lastFetchFailureReason == FetchFailureReason::Throttled && t < _info.throttledEndTime) {
        Later([done] { if (done) done(TaskStatus::Completed); });
        return;
    }
    // With an expiration of 3600 s, a success 600 s ago is reused, while one exactly 3600 s old is
    // fetched again. An expiration of zero skips the reuse altogether.
    if (_lastSuccess && cacheExpiration.count() > 0 && t - *_lastSuccess < cacheExpiration) {
        // The cached fetch is the answer: nothing new to activate.
        Later([done] { if (done) done(TaskStatus::Completed); });
        return;
    }
    // Numbers the fetches that really start. Finish compares the number with the newest one, to
    // tell whether another fetch has begun in the meantime.
    const std::uint64_t fetch = ++_latestFetch;
    _info.lastFetchStatus = LastFetchStatus::Pending;
    const std::string url = settings ? settings->GetString(kUrlKey) : std::string();
    if (url.empty()) {
        Outcome outcome;
        std::string why;
        const std::optional<std::string> text =
            resources ? resources->LoadText(kBuiltInResource, kMaxDocumentBytes) : std::nullopt;
        if (!text) {
            Warn("the built-in document " + std::string(kBuiltInResource) + " cannot be read");
        } else if (auto values = ReadDocument(*text, why)) {
            outcome = {Outcome::Document, std::move(*values)};
        } else {
            Warn("the built-in document is not used (" + std::to_string(text->size()) + " bytes): " + why);
        }
        // The built-in document is read at once, but its outcome is queued, so `done` does not run
        // before FetchAsync has returned. A missing or unusable document arrives here still marked
        // Failed.
        Later([this, fetch, outcome = std::move(outcome), done] { Finish(fetch, outcome, done); });
        return;
    }
    bopper::WebRequest request = bopper::WebRequest::Get(url);
    request.timeoutMs = kRequestTimeoutMs;
    request.maxResponseBytes = kMaxDocumentBytes;
    GetEngine().GetWeb().Send(
        std::move(request), [this, fetch, done](const bopper::WebResponse& response) { OnResponse(fetch, response, done); },
        {}, Token());
}

void RemoteConfigBackend::OnResponse(std::uint64_t fetch, const bopper::WebResponse& response,
                                     const std::function<void(TaskStatus)>& done) {
    Outcome outcome;
    if (response.result == bopper::WebResult::Cancelled) {
        // Status 429 is HTTP's "Too Many Requests". It is tested before the general failure, so
        // that it ends as Throttled and starts a waiting time rather than counting as an error.
        outcome.kind = Outcome::Cancelled;
    } else if (response.statusCode == 429) {
        outcome.kind = Outcome::Throttled;
    } else if (!response.IsSuccess()) {
        // The address is a setting and the message may name it: neither is logged.
        Warn("the fetch failed: " + std::string(bopper::WebResultName(response.result)) +
             (response.statusCode ? " (status " + std::to_string(response.statusCode) + ")" : std::string()));
    } else {
        std::string why;
        if (auto values = ReadDocument(response.body, why))
            outcome = {Outcome::Document, std::move(*values)};
        else
            Warn("the fetched document is not used (" + std::to_string(response.body.size()) + " bytes): " + why);
    }
    Finish(fetch, outcome, done);
}

void RemoteConfigBackend::Finish(std::uint64_t fetch, const Outcome& outcome, const std::function<void(TaskStatus)>& done) {
    const Clock::time_point t = now();
    const bool latest = fetch == _latestFetch;
    TaskStatus status = TaskStatus::Faulted;
    switch (outcome.kind) {
        case Outcome::Document:
            // The document is taken from whichever fetch delivers it, while the status in _info
            // belongs to the latest one. An older fetch that ends now therefore leaves a newer one
            // shown as Pending.
            _fetched = outcome.values;
            _fetchedWaiting = true;
            _lastSuccess = t;
            // Replacing the failure reason is what ends throttling: throttledEndTime is carried
            // over, but FetchAsync heeds it only while the reason is Throttled.
            if (latest) _info = {LastFetchStatus::Success, FetchFailureReason::Invalid, _info.throttledEndTime, t};
            status = TaskStatus::Completed;
            break;
        case Outcome::Throttled:
            // The end time moves even for an older fetch, but the reason changes only for the
            // latest, and FetchAsync needs both to hold back. The caller gets Completed, so the
            // refusal shows only in _info.
            _info.throttledEndTime = t + kThrottleSeconds;
            if (latest) {
                _info.lastFetchStatus = LastFetchStatus::Failure;
                _info.lastFetchFailureReason = FetchFailureReason::Throttled;
            }
            status = TaskStatus::Completed;
            break;
        case Outcome::Failed:
        case Outcome::Cancelled:
            if (latest) {
                _info.lastFetchStatus = LastFetchStatus::Failure;
                _info.lastFetchFailureReason = FetchFailureReason::Error;
            }
            status = outcome.kind == Outcome::Failed ? TaskStatus::Faulted : TaskStatus::Cancelled;
            break;
    }
    if (done) done(status);
}

void RemoteConfigBackend::ActivateAsync(std::function<void(TaskStatus, bool)> done) {
    // Tells `done` whether a fetched document was waiting: true for the first activation after a
    // fetch, false for a second one before the next fetch. A document equal to the active one
    // still counts as a change.
    const bool changed = _fetchedWaiting;
    if (changed) {
        // The new values can be read as soon as this call returns; only the answer waits for a
        // later frame.
        _active = _fetched;
        _fetchedWaiting = false;
    }
    Later([done, changed] { if (done) done(TaskStatus::Completed, changed); });
}

void RemoteConfigBackend::SetDefaultsAsync(const std::vector<std::pair<std::string, TypedValue>>& defaults,
                                           std::function<void(TaskStatus)> done) {
    // The new list replaces the old one as a whole. A repeated key keeps its first place and takes
    // its last value, so a=1, b=2, a=3 becomes a=3, b=2.
    _defaults.clear();
    for (const auto& [key, value] : defaults) {
        const std::string text = ConfigValue::TextOf(value);
        const auto same = std::find_if(_defaults.begin(), _defaults.end(), [&key = key](const auto& d) { return d.first == key; });
        if (same != _defaults.end())
            same->second = text;
        else
            _defaults.emplace_back(key, text);
    }
    Later([done] { if (done) done(TaskStatus::Completed); });
}

std::vector<std::string> RemoteConfigBackend::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_active.size() + _defaults.size());
    for (const auto& [key, value] : _active) keys.push_back(key);
    // A default is added only when the active set lacks its key. The search stops at the end of
    // the active keys, since SetDefaultsAsync has already made the defaults unique: with 2 active
    // keys, only the first 2 entries are compared.
    for (const auto& [key, value] : _defaults)
        if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(_active.size()), key) ==
            keys.begin() + static_cast<std::ptrdiff_t>(_active.size()))
            keys.push_back(key);
    return keys;
}

ConfigValue RemoteConfigBackend::GetValue(std::string_view key) const {
    // An active value hides the default of the same key, and the source returned with it tells the
    // two apart. A key found in neither gives a default-made ConfigValue.
    for (const auto& [k, value] : _active)
        if (k == key) return {value, ValueSource::RemoteValue};
    for (const auto& [k, value] : _defaults)
        if (k == key) return {value, ValueSource::DefaultValue};
    return {};
}

void RemoteConfigBackend::Later(std::function<void()> call) { _later.push_back(std::move(call)); }

void RemoteConfigBackend::Update() {
    if (_later.empty()) return;
    // Calls queued while these run wait for the next frame.
    _delivering.swap(_later);
    // Walking _later itself would be unsound, because a callback that starts another fetch may
    // append to it and move its elements.
    for (const auto& call : _delivering) call();
    _delivering.clear();
}

}  // namespace Corvane::QuorumSDK::Core
