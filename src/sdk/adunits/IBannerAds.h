// IBannerAds: the banner: load it (it then shows), hide it, show it again.
#pragma once

#include "sdk/adunits/BannerPosition.h"

namespace Corvane::QuorumSDK::Core::AdUnits {

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsLoading() const = 0;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
