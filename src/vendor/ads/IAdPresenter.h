// IAdPresenter: puts the ad network's ads on the screen (in a window: our placeholder
// advertisement and banner strip). It answers through the network: CompleteShowing when the ad
// ran to its end and was closed, CloseShowing when it was closed before, ClickShowing and
// ClickBanner for clicks. Without a presenter (headless) a shown ad completes by itself.
#pragma once

#include "vendor/ads/AdShowing.h"

namespace bopper {

class AdNetwork;
enum class AdBannerPosition;

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void PresentFullScreen(AdNetwork& network, const AdShowing& ad) = 0;
    virtual void ShowBanner(AdNetwork& network, AdBannerPosition position) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace bopper
