// IronSourceInterstitial: the interstitial unit over our ad network. A load waits for the
// network's service to be Available; a show waits up to 10 s (scaled game time) for an ad,
// loading one if none is ready, and gives up at once without network ("NotReachable") or after
// the wait ("Timeout"), reporting a load failure. The game is paused while the ad is open. A show
// failing with the network's code 509 counts as "not ready", any other as a failed show. Every
// step is logged and reported to the advertising analytics.
//
// Subscribes: the network's interstitial events while it is active.
// Publishes: the events of IInterstitialAds (the clicked and opened events are never raised).
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/adunits/AdUnitSupport.h"
#include "sdk/adunits/IInterstitialAds.h"
#include "vendor/ads/AdNetworkError.h"

#include <optional>
#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

class IronSourceInterstitial : public bopper::Component, public IInterstitialAds {
public:
    static constexpr double kShowWaitSeconds = 10.0;

    bopper::ListenerList<void(const std::string&)> _onInterstitialAdLoadFailedEvent;
    bopper::ListenerList<void()> _onInterstitialAdShowSucceededEvent;
    bopper::ListenerList<void(const std::string&)> _onInterstitialAdShowFailedEvent;
    bopper::ListenerList<void()> onInterstitialAdClickedEvent;
    bopper::ListenerList<void()> _onInterstitialAdClosedEvent;
    bopper::ListenerList<void()> _onInterstitialAdReadyEvent;
    bopper::ListenerList<void()> onInterstitialAdOpenedEvent;
    // A show request is waiting.
    bool Showing = false;
    GamePause pause;

    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void ShowInterstitial(std::string_view placementName) override;
    AdsContext* Context() const override;
    bopper::ListenerList<void(const std::string&)>& onInterstitialAdLoadFailedEvent() override {
        return _onInterstitialAdLoadFailedEvent;
    }
    bopper::ListenerList<void(const std::string&)>& onInterstitialAdShowFailedEvent() override {
        return _onInterstitialAdShowFailedEvent;
    }
    bopper::ListenerList<void()>& onInterstitialAdShowSucceededEvent() override { return _onInterstitialAdShowSucceededEvent; }
    bopper::ListenerList<void()>& onInterstitialAdReadyEvent() override { return _onInterstitialAdReadyEvent; }
    bool IsInterstitialReady() const override;
    bopper::ListenerList<void()>& onInterstitialAdClosedEvent() override { return _onInterstitialAdClosedEvent; }
    bool IsLoading() const override { return Showing; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bopper::Routine LoadRoutine();
    bopper::Routine ShowRoutine(std::optional<std::string> placementName);

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const bopper::AdNetworkError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const bopper::AdNetworkError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
