// AdUnitSupport: what the ad units share: their log lines through the registered IDebug, the
// advertising analytics front, raising an event whose listeners may throw ("Ads Analytics error: "
// and the message), the device's network state, and the game's pause while a full-screen ad is
// open (time scale 0 and every sound paused, both put back as they were).
#pragma once

#include "engine/core/Application.h"
#include "engine/events/ListenerList.h"
#include "engine/log/Log.h"
#include "sdk/analytics/IAdsAnalytics.h"

#include <exception>
#include <string>
#include <string_view>

namespace bopper {
class Component;
}

namespace Corvane::QuorumSDK::Core::AdUnits {

// The pause a unit keeps while its full-screen ad is open.
struct GamePause {
    float gameTimeScale = 1.0f;
    bool soundPause = false;
    bool paused = false;
};

class AdUnitSupport {
public:
    // Through the registered IDebug; without one, the SDK's own log.
    static void Write(std::string_view s, bopper::LogLevel type);
    // A plain log line, through Write.
    static void Log(std::string_view s) { Write(s, bopper::LogLevel::Log); }
    // The registered advertising analytics front; null when there is none (the event is then not sent).
    static IAdsAnalytics* Analytics();
    // One advertising event, through the registered front when there is one: Report<&IAdsAnalytics::LogEventFullAdsShow>().
    template <auto Operation>
    static void Report() {
        if (IAdsAnalytics* analytics = Analytics()) (analytics->*Operation)();
    }
    // True when the network's starting service is up.
    static bool ServiceAvailable();

    template <class... A>
    static void Raise(const bopper::ListenerList<void(A...)>& event, const std::remove_cvref_t<A>&... args) {
        try {
            event.Invoke(args...);
        } catch (const std::exception& e) {
            Write(std::string("Ads Analytics error: ") + e.what(), bopper::LogLevel::Error);
        } catch (...) {
            Write("Ads Analytics error: unknown error", bopper::LogLevel::Error);
        }
    }

    // "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
    static const char* ReachabilityName(bopper::NetworkReachability reachability);

    // Why a show request stops waiting for its ad: the network state's name when the device has
    // no network, "Timeout" once more than `limitSeconds` of game time have passed since `start`;
    // empty while it should wait another frame.
    static std::string GiveUpReason(const bopper::Component& unit, double start, double limitSeconds);

    // Pauses the game's time and sound once, when the configuration's pauseGameSound is on.
    static void PauseGame(bopper::Component& unit, GamePause& pause);
    static void ResumeGame(bopper::Component& unit, GamePause& pause);
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
