// RemoteConfigBackend: the game's own remote-configuration back end, in place of a vendor's. It
// fetches a document — from the address in the setting "remoteConfig.url", or, while that is
// empty, the built-in "configs/firebaseconfig" — whose members are the parameters: a parameter's
// value is its member's JSON text (an object's whole text, a string with its quotes). Fetched
// values wait until activated; defaults (installed by the remote-config service) are listed after
// the active keys and answer for keys that have no active value.
//
// A fetch within `cacheExpiration` of the last successful one answers from it without a request;
// a server that answers 429 throttles every fetch for kThrottleSeconds, answered at once. A
// request that fails, or a document that is not a JSON object, is a failed fetch (Faulted; the
// status Failure, Error) with a warning that gives its size and why, never its text. The request
// goes through the engine's WebClient (never blocking a frame); every completion runs on the main
// thread, in a later frame than the call. The last fetch status is that of the latest fetch
// asked for: Pending while it is in flight, whatever earlier fetches report meanwhile.
//
// Holds: the settings the address is read from and the resources the built-in document is read
// from (both set by the start-up, not owned), the wall clock, the active, fetched and default
// values in order, the fetch record (Info), the completions waiting for the next frame.
#pragma once

#include "engine/core/Component.h"
#include "sdk/firebase/ConfigValue.h"
#include "sdk/firebase/TaskStatus.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {
class Resources;
class Settings;
struct WebResponse;
}  // namespace bopper

namespace Corvane::QuorumSDK::Core {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    using TimePoint = std::chrono::system_clock::time_point;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    TimePoint throttledEndTime{};
    // The last successful fetch; the epoch before there was one.
    TimePoint fetchTime{};
};

class RemoteConfigBackend : public bopper::Component {
public:
    using Clock = std::chrono::system_clock;
    using Values = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view kUrlKey = "remoteConfig.url";
    static constexpr std::string_view kBuiltInResource = "configs/firebaseconfig";
    // A bigger document is refused.
    static constexpr std::size_t kMaxDocumentBytes = 1 << 20;
    // Longer than the start-up waits, so that a late answer still arrives (and is kept).
    static constexpr long kRequestTimeoutMs = 30'000;
    static constexpr std::chrono::seconds kThrottleSeconds{60};

    const bopper::Settings* settings = nullptr;
    const bopper::Resources* resources = nullptr;
    // The wall clock of fetch and throttle times (tests set their own).
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

    // The running engine's back end: the one in its scenes, else a new one on a persistent object
    // of its own. Null without an engine.
    static RemoteConfigBackend* DefaultInstance();

    // Completed (the status says how the fetch went), Faulted (it failed) or Cancelled.
    void FetchAsync(std::chrono::duration<double> cacheExpiration, std::function<void(TaskStatus)> done);
    // The fetched values become the active ones at once; `done` hears whether they changed
    // anything (false when there was nothing new to activate).
    void ActivateAsync(std::function<void(TaskStatus, bool)> done = {});
    // Replaces the defaults, in order.
    void SetDefaultsAsync(const std::vector<std::pair<std::string, TypedValue>>& defaults,
                          std::function<void(TaskStatus)> done = {});

    // The active keys in document order, then the defaults' keys that are not among them.
    std::vector<std::string> Keys() const;
    // The active value, else the default, else an empty static value.
    ConfigValue GetValue(std::string_view key) const;
    const ConfigInfo& Info() const { return _info; }

protected:
    void Update() override;

private:
    struct Outcome;
    void Finish(std::uint64_t fetch, const Outcome& outcome, const std::function<void(TaskStatus)>& done);
    void OnResponse(std::uint64_t fetch, const bopper::WebResponse& response, const std::function<void(TaskStatus)>& done);
    void Later(std::function<void()> call);

    Values _active, _fetched, _defaults;
    bool _fetchedWaiting = false;  // fetched values not activated yet
    std::optional<Clock::time_point> _lastSuccess;
    ConfigInfo _info;
    std::uint64_t _latestFetch = 0;
    std::vector<std::function<void()>> _later, _delivering;
};

}  // namespace Corvane::QuorumSDK::Core
