// AdsService: the game's one entry point for advertisements, a scene-persistent single
// instance. Every request returns at once; its callbacks run later, when an ad closes, fails
// or rewards. The game has no advertising back end yet: without a sink a request is logged
// and dropped and none of its callbacks ever runs, so no caller may wait for one.
// A rewarded request that the sink leaves without any answer (watched, failed or closed) for
// kRewardAnswerTimeout seconds of game time counts as failed: its failed callback runs, and an
// answer coming later is ignored with a warning. Game time, so that a video that takes the
// application's focus (and stops the game's time) is not cut short. A sink that reports the
// video opened within that time ends the wait: a player may watch for as long as it lasts.
//
// Holds: the sink that stands in for the ad units (none by default; not owned); a waiting
// routine per rewarded request in flight.
#pragma once

#include "framework/SingletonMono.h"
#include "services/AdsSink.h"
#include "services/FireEventAdsData.h"

#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace bopper {

class AdsService : public GFramework::Utils::SingletonMono<AdsService> {
public:
    // Resource path of the panel shown while a rewarded video loads (used once there are videos).
    static constexpr std::string_view DEFAULT_LOADING_PATH = "AdTemplate/LoadingPanel";
    // Seconds a rewarded request may wait for its first answer.
    static constexpr double kRewardAnswerTimeout = 10.0;

    // Called once at start-up, before any other operation: reports which ad units are missing.
    void Init();
    void ShowInterstitial(AdsCallback successCallback = {}, AdsCallback failCallback = {},
                          const std::optional<FireEventAdsData>& fireEventData = std::nullopt);
    void ShowRewardVideo(AdsCallback onWatched = {}, AdsCallback onFailed = {}, AdsCallback onClosed = {},
                         const std::optional<FireEventAdsData>& fireEventData = std::nullopt);
    // Banner control; nothing in the game calls it.
    void LoadBannerAds();
    void ShowBanner();
    void HideBanner();

    // The sink must outlive its use here; null detaches it.
    void SetSink(AdsSink* sink) { _sink = sink; }
    AdsSink* Sink() const { return _sink; }

private:
    struct PendingReward;
    Routine WaitForRewardAnswer(std::shared_ptr<PendingReward> pending);

    AdsSink* _sink = nullptr;
};

}  // namespace bopper
