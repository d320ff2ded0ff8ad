// AdsService: the game's one entry point for advertisements, a scene-persistent single
// instance. Every request returns at once; its callbacks run later, when an ad closes, fails
// or rewards. The game has no advertising back end yet: without a sink a request is logged
// and dropped and none of its callbacks ever runs, so no caller may wait for one.
//
// Holds: the sink that stands in for the ad units (none by default; not owned).
#pragma once

#include "framework/SingletonMono.h"
#include "services/AdsSink.h"
#include "services/FireEventAdsData.h"

#include <optional>
#include <string_view>

namespace bopper {

class AdsService : public GFramework::Utils::SingletonMono<AdsService> {
public:
    // Resource path of the panel shown while a rewarded video loads (used once there are videos).
    static constexpr std::string_view DEFAULT_LOADING_PATH = "AdTemplate/LoadingPanel";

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
    AdsSink* _sink = nullptr;
};

}  // namespace bopper
