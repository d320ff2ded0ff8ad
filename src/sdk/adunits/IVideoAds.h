// IVideoAds: rewarded videos: show one (waiting a while for one to become available), and hear
// of its opening, its reward, its close or why it could not be shown.
#pragma once

#include "engine/events/ListenerList.h"
#include "sdk/adunits/AdPlacement.h"
#include "sdk/analytics/AdsContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::QuorumSDK::Core::AdUnits {

class IVideoAds {
public:
    virtual ~IVideoAds() = default;
    virtual void ShowRewardedVideo() = 0;
    virtual void ShowRewardedVideo(const AdPlacement& adPlacement) = 0;
    // The network's last word on whether a video is available.
    virtual bool RewardedVideoAvailability() const = 0;
    virtual AdsContext* Context() const = 0;
    virtual bopper::ListenerList<void()>& onVideoAdsOpenedEvent() = 0;
    virtual bopper::ListenerList<void()>& onVideoAdsClosedEvent() = 0;
    // Placement name, reward name, reward amount.
    virtual bopper::ListenerList<void(const std::string&, const std::string&, std::int32_t)>& onVideoAdRewardedEvent() = 0;
    virtual bopper::ListenerList<void(const std::string&)>& onVideoAdShowFailedEvent() = 0;
    virtual std::optional<AdPlacement> GetPlacement(std::string_view placementName) const = 0;
    virtual bool IsLoading() const = 0;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
