// Advertisement requests handed to the sink, or dropped with the ad units' error lines.
#include "services/AdsService.h"

#include "engine/log/Log.h"

namespace bopper {

void AdsService::Init() {
    if (_sink) return;
    Log::Error("IInterstitialAds service is not available: Bootstrap.GetService<IInterstitialAds>() == null");
    Log::Error("IVideoAds service is not available");
}

void AdsService::ShowInterstitial(AdsCallback successCallback, AdsCallback failCallback,
                                  const std::optional<FireEventAdsData>& fireEventData) {
    if (!_sink) {
        Log::Error("Bootstrap.GetService<IInterstitialAds>() == null");
        return;
    }
    _sink->RequestInterstitial({std::move(successCallback), std::move(failCallback), fireEventData.value_or(FireEventAdsData{})});
}

void AdsService::ShowRewardVideo(AdsCallback onWatched, AdsCallback onFailed, AdsCallback onClosed,
                                 const std::optional<FireEventAdsData>& fireEventData) {
    if (!_sink) {
        Log::Error("IVideoAds service is not available");
        return;
    }
    _sink->RequestRewardVideo(
        {std::move(onWatched), std::move(onFailed), std::move(onClosed), fireEventData.value_or(FireEventAdsData{})});
}

void AdsService::LoadBannerAds() { Log::Error("[Banner] Bootstrap.GetService<IBannerAds>() == null"); }

void AdsService::ShowBanner() { Log::Error("Bootstrap.GetService<IBannerAds>() == null"); }

void AdsService::HideBanner() { Log::Error("[Banner] Bootstrap.GetService<IBannerAds>() == null"); }

}  // namespace bopper
