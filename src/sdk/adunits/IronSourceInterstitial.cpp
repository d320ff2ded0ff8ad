// IronSourceInterstitial: loading, the bounded wait of a show, and the network's events.
#include "sdk/adunits/IronSourceInterstitial.h"

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "sdk/Bootstrap.h"
#include "sdk/adunits/IronSourceService.h"
#include "vendor/ads/AdNetwork.h"

namespace Corvane::QuorumSDK::Core::AdUnits {

// Drives full-screen ads by joining the ad network's events to the unit's own events and
// analytics. Loading and showing run as routines that check once per frame, so the callers return
// without waiting for an ad. While enabled, the unit listens to the network: opening pauses the
// game, and closing or a failed show resumes it through the shared pause record. Failures to get
// an ad and failures to show one reach listeners through separate events.
AdsContext* IronSourceInterstitial::Context() const { return Bootstrap::GetService<AdsContext>(); }

bool IronSourceInterstitial::IsInterstitialReady() const { return bopper::AdNetwork::For(GetEngine()).IsInterstitialReady(); }

// Each Add here needs its matching Remove in OnDisable; a listener left behind would still be
// called on a disabled unit, and one added twice could report an event twice.
void IronSourceInterstitial::OnEnable() {
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    network.onInterstitialAdReady.Add(Listener<&IronSourceInterstitial::InterstitialAdReadyEvent>());
    network.onInterstitialAdLoadFailed.Add(Listener<&IronSourceInterstitial::InterstitialAdLoadFailedEvent>());
    network.onInterstitialAdShowSucceeded.Add(Listener<&IronSourceInterstitial::InterstitialAdShowSucceededEvent>());
    network.onInterstitialAdShowFailed.Add(Listener<&IronSourceInterstitial::InterstitialAdShowFailedEvent>());
    network.onInterstitialAdClicked.Add(Listener<&IronSourceInterstitial::InterstitialAdClickedEvent>());
    network.onInterstitialAdOpened.Add(Listener<&IronSourceInterstitial::InterstitialAdOpenedEvent>());
    network.onInterstitialAdClosed.Add(Listener<&IronSourceInterstitial::InterstitialAdClosedEvent>());
}

void IronSourceInterstitial::OnDisable() {
    // The network may be gone already when the engine is torn down.
    bopper::AdNetwork* found = bopper::AdNetwork::Find(GetEngine());
    if (!found) return;
    bopper::AdNetwork& network = *found;
    network.onInterstitialAdReady.Remove(Listener<&IronSourceInterstitial::InterstitialAdReadyEvent>());
    network.onInterstitialAdLoadFailed.Remove(Listener<&IronSourceInterstitial::InterstitialAdLoadFailedEvent>());
    network.onInterstitialAdShowSucceeded.Remove(Listener<&IronSourceInterstitial::InterstitialAdShowSucceededEvent>());
    network.onInterstitialAdShowFailed.Remove(Listener<&IronSourceInterstitial::InterstitialAdShowFailedEvent>());
    network.onInterstitialAdClicked.Remove(Listener<&IronSourceInterstitial::InterstitialAdClickedEvent>());
    network.onInterstitialAdOpened.Remove(Listener<&IronSourceInterstitial::InterstitialAdOpenedEvent>());
    network.onInterstitialAdClosed.Remove(Listener<&IronSourceInterstitial::InterstitialAdClosedEvent>());
}

void IronSourceInterstitial::LoadInterstitial() { StartRoutine(LoadRoutine()); }

// The request is reported before the wait, so it counts even if the service never comes up. The
// wait has no time limit; it looks again each frame until the service is available, and only then
// asks the network to load.
bopper::Routine IronSourceInterstitial::LoadRoutine() {
    AdUnitSupport::Log("LogEventFullAdsRequest");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsRequest>();
    while (!AdUnitSupport::ServiceAvailable()) co_await bopper::NextFrame{};
    bopper::AdNetwork::For(GetEngine()).LoadInterstitial();
}

void IronSourceInterstitial::ShowInterstitial() {
    // A second call during the wait is dropped, so repeated taps do not start several routines
    // that would each show an ad.
    if (Showing) return;
    Showing = true;
    StartRoutine(ShowRoutine(std::nullopt));
}

void IronSourceInterstitial::ShowInterstitial(std::string_view placementName) {
    // The routine goes on after this call returns, when the caller's text may be gone, so it gets
    // its own copy of the name.
    StartRoutine(ShowRoutine(std::string(placementName)));
}

bopper::Routine IronSourceInterstitial::ShowRoutine(std::optional<std::string> placementName) {
    AdUnitSupport::Log("[Interstitial] LogEventFullAdsShowReady");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsShowReady>();
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    // The waiting limit counts from here, before the load is asked for, so loading time is part of
    // it.
    const double start = GetTime().time;
    if (!network.IsInterstitialReady()) network.LoadInterstitial();
    std::string error;
    // Only readiness or a give-up reason ends this wait. A load failure reported by the network
    // raises its event through InterstitialAdLoadFailedEvent, but the loop goes on until the
    // limit. If the ad is ready on the first check, the body never runs and the show follows in
    // the same frame.
    while (!network.IsInterstitialReady()) {
        error = AdUnitSupport::GiveUpReason(*this, start, kShowWaitSeconds);
        if (!error.empty()) break;
        co_await bopper::NextFrame{};
    }
    // The flag covers the wait only, not the time the ad is on screen.
    Showing = false;
    if (network.IsInterstitialReady()) {
        if (placementName)
            network.ShowInterstitial(*placementName);
        else
            network.ShowInterstitial();
    } else if (!error.empty()) {
        AdUnitSupport::Log("[Interstitial] LogEventFullAdsRequestFailed");
        AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsRequestFailed>();
        // Giving up counts as a failed load, not a failed show: listeners get "NotReachable" or
        // "Timeout" as the text.
        AdUnitSupport::Raise(_onInterstitialAdLoadFailedEvent, error);
    }
}

void IronSourceInterstitial::InterstitialAdReadyEvent() {
    // Raise catches what listeners throw, so the log line and the analytics event below still go
    // out.
    AdUnitSupport::Raise(_onInterstitialAdReadyEvent);
    AdUnitSupport::Log("[Interstitial] LogEventFullAdsRequestSuccess");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsRequestSuccess>();
}

void IronSourceInterstitial::InterstitialAdLoadFailedEvent(const bopper::AdNetworkError& error) {
    AdUnitSupport::Log("[Interstitial] LogEventFullAdsRequest");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsRequestFailed>();
    AdUnitSupport::Raise(_onInterstitialAdLoadFailedEvent, error.description);
}

void IronSourceInterstitial::InterstitialAdShowSucceededEvent() {
    AdUnitSupport::Raise(_onInterstitialAdShowSucceededEvent);
    AdUnitSupport::Log("LogEventFullAdsShow");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsShow>();
}

void IronSourceInterstitial::InterstitialAdShowFailedEvent(const bopper::AdNetworkError& error) {
    // Does nothing when the ad failed before it opened, because the pause was never taken.
    AdUnitSupport::ResumeGame(*this, pause);
    // The code only chooses which analytics event is sent; listeners get the show failure with the
    // network's description in both cases.
    if (error.code == bopper::AdNetworkError::kNoAdsToShow) {
        AdUnitSupport::Log("[Interstitial] LogEventFullAdsShowNotReady");
        AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsShowNotReady>();
    } else {
        AdUnitSupport::Log("[Interstitial] LogEventFullAdsShowFailed");
        AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsShowFailed>();
    }
    AdUnitSupport::Raise(_onInterstitialAdShowFailedEvent, error.description);
}

void IronSourceInterstitial::InterstitialAdClickedEvent() {
    AdUnitSupport::Log("[Interstitial] LogEventFullAdsClick");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsClick>();
}

// The pause starts when the network reports the ad open, not when the show is asked for, so the
// game keeps running during the wait.
void IronSourceInterstitial::InterstitialAdOpenedEvent() { AdUnitSupport::PauseGame(*this, pause); }

void IronSourceInterstitial::InterstitialAdClosedEvent() {
    // Comes before the listeners, so they already find the time scale and sound restored when they
    // continue the game.
    AdUnitSupport::ResumeGame(*this, pause);
    AdUnitSupport::Log("[Interstitial] LogEventFullAdsFinish");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventFullAdsFinish>();
    AdUnitSupport::Raise(_onInterstitialAdClosedEvent);
}

}  // namespace Corvane::QuorumSDK::Core::AdUnits
