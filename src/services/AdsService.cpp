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

// One rewarded request: its callbacks, and whether it has been answered (or opened, which ends
// the wait too) or has timed out.
struct AdsService::PendingReward {
    AdsCallback callbacks[3];
    bool answered = false;
    bool timedOut = false;
};

namespace {
enum RewardAnswer { kWatched, kFailed, kClosed };
}  // namespace

void AdsService::ShowRewardVideo(AdsCallback onWatched, AdsCallback onFailed, AdsCallback onClosed,
                                 const std::optional<FireEventAdsData>& fireEventData) {
    if (!_sink) {
        Log::Error("IVideoAds service is not available");
        return;
    }
    auto pending = std::make_shared<PendingReward>();
    pending->callbacks[kWatched] = std::move(onWatched);
    pending->callbacks[kFailed] = std::move(onFailed);
    pending->callbacks[kClosed] = std::move(onClosed);
    // The sink can report every answer, even those the caller does not listen to, so that any of
    // them ends the wait.
    auto answer = [&pending](RewardAnswer which) -> AdsCallback {
        return [pending, which] {
            if (pending->timedOut) {
                Log::Warning("[AdsService] | ShowRewardVideo | an answer came after the request had timed out; ignored");
                return;
            }
            pending->answered = true;
            if (pending->callbacks[which]) pending->callbacks[which]();
        };
    };
    RewardVideoRequest request{answer(kWatched), answer(kFailed), answer(kClosed),
                               fireEventData.value_or(FireEventAdsData{}), [pending] {
                                   if (pending->timedOut) {
                                       Log::Warning("[AdsService] | ShowRewardVideo | the video opened after the request "
                                                    "had timed out; its answers will be ignored");
                                       return;
                                   }
                                   pending->answered = true;
                               }};
    if (IsActiveAndEnabled()) StartRoutine(WaitForRewardAnswer(pending));
    _sink->RequestRewardVideo(std::move(request));
}

Routine AdsService::WaitForRewardAnswer(std::shared_ptr<PendingReward> pending) {
    co_await Seconds{kRewardAnswerTimeout};
    if (pending->answered) co_return;
    pending->timedOut = true;
    Log::Warning("[AdsService] | ShowRewardVideo | no answer within 10 s; the rewarded video counts as failed");
    if (pending->callbacks[kFailed]) pending->callbacks[kFailed]();
}

void AdsService::LoadBannerAds() { Log::Error("[Banner] Bootstrap.GetService<IBannerAds>() == null"); }

void AdsService::ShowBanner() { Log::Error("Bootstrap.GetService<IBannerAds>() == null"); }

void AdsService::HideBanner() { Log::Error("[Banner] Bootstrap.GetService<IBannerAds>() == null"); }

}  // namespace bopper
