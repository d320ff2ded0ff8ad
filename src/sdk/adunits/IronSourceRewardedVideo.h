// IronSourceRewardedVideo: the rewarded-video unit over our ad network. A show waits up to 5 s
// (scaled game time) for the network to report a video available, and gives up at once without
// network ("NotReachable") or after the wait ("Timeout"), calling the show-failed event with the
// reason. The game is paused while the video is open. Every step is logged and reported to the
// advertising analytics; a game callback that throws is logged and the unit goes on.
//
// Subscribes: the network's eight rewarded-video events from its start until it is destroyed
// (and asks the network to track the network state).
// Publishes: the events of IVideoAds.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/adunits/AdUnitSupport.h"
#include "sdk/adunits/IVideoAds.h"
#include "vendor/ads/AdNetworkError.h"
#include "vendor/ads/AdNetworkPlacement.h"

#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

class IronSourceRewardedVideo : public bopper::Component, public IVideoAds {
public:
    static constexpr double kShowWaitSeconds = 5.0;

    bopper::ListenerList<void()> _onVideoAdsOpenedEvent;
    bopper::ListenerList<void()> _onVideoAdsClosedEvent;
    bopper::ListenerList<void(const std::string&, const std::string&, std::int32_t)> _onVideoAdRewardedEvent;
    bopper::ListenerList<void(const std::string&)> _onVideoAdShowFailedEvent;
    bool Showing = false;
    // Carried.
    std::string DynamicUserId;
    bool _rewardedVideoAvailability = false;
    GamePause pause;

    void ShowRewardedVideo() override;
    void ShowRewardedVideo(const AdPlacement& adPlacement) override;
    bool RewardedVideoAvailability() const override { return _rewardedVideoAvailability; }
    AdsContext* Context() const override;
    bopper::ListenerList<void()>& onVideoAdsOpenedEvent() override { return _onVideoAdsOpenedEvent; }
    bopper::ListenerList<void()>& onVideoAdsClosedEvent() override { return _onVideoAdsClosedEvent; }
    bopper::ListenerList<void(const std::string&, const std::string&, std::int32_t)>& onVideoAdRewardedEvent() override {
        return _onVideoAdRewardedEvent;
    }
    bopper::ListenerList<void(const std::string&)>& onVideoAdShowFailedEvent() override { return _onVideoAdShowFailedEvent; }
    std::optional<AdPlacement> GetPlacement(std::string_view placementName) const override;
    bool IsLoading() const override { return Showing; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bopper::Routine ShowRoutine();

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const bopper::AdNetworkPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const bopper::AdNetworkError& error);
    void RewardedVideoAdClickedEvent(const bopper::AdNetworkPlacement& placement);
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
