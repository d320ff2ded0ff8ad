// IronsourceBanner: the banner unit over our ad network. A load waits for the network's service
// to be Available and always places the banner at the bottom, whatever position is asked for.
//
// Subscribes: the network's banner events from its start.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/adunits/IBannerAds.h"
#include "vendor/ads/AdNetworkError.h"

namespace Corvane::QuorumSDK::Core::AdUnits {

class IronsourceBanner : public bopper::Component, public IBannerAds {
public:
    bool _isLoading = false;

    void LoadBanner(BannerPosition position) override;
    void HideBanner() override;
    void ShowBanner() override;
    bool IsLoading() const override { return _isLoading; }

protected:
    void Start() override;

private:
    void _LoadBanner(BannerPosition position);
    bopper::Routine WaitThenLoad();

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const bopper::AdNetworkError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
