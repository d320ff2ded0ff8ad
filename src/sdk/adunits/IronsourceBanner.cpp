// IronsourceBanner: the wait for the service, the load at the bottom, the network's events.
#include "sdk/adunits/IronsourceBanner.h"

#include "sdk/Bootstrap.h"
#include "sdk/adunits/AdUnitSupport.h"
#include "sdk/adunits/IronSourceService.h"
#include "vendor/ads/AdNetwork.h"

#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

// Loads a banner once the network's service is up and follows its progress through the network's
// callbacks. LoadBanner goes to _LoadBanner directly, or through WaitThenLoad when the service is
// not ready yet. _LoadBanner sets _isLoading, and the callbacks subscribed here clear it, so
// without Start the flag would stay set after a load. Showing and hiding go straight to the
// network and leave the flag alone.
void IronsourceBanner::Start() {
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    network.onBannerAdLoaded.Add(Listener<&IronsourceBanner::BannerAdLoadedEvent>());
    network.onBannerAdLoadFailed.Add(Listener<&IronsourceBanner::BannerAdLoadFailedEvent>());
    network.onBannerAdClicked.Add(Listener<&IronsourceBanner::BannerAdClickedEvent>());
    network.onBannerAdScreenPresented.Add(Listener<&IronsourceBanner::BannerAdScreenPresentedEvent>());
    network.onBannerAdScreenDismissed.Add(Listener<&IronsourceBanner::BannerAdScreenDismissedEvent>());
    network.onBannerAdLeftApplication.Add(Listener<&IronsourceBanner::BannerAdLeftApplicationEvent>());
}

// The banner always goes to the bottom.
void IronsourceBanner::LoadBanner(BannerPosition) {
    // With the service up, the load is requested within this call; otherwise the call returns at
    // once and the request follows in a later frame.
    if (AdUnitSupport::ServiceAvailable()) {
        _LoadBanner(BannerPosition::BOTTOM);
        return;
    }
    StartRoutine(WaitThenLoad());
}

// The wait has no time limit and gives no sign to the caller: IsLoading stays false until
// _LoadBanner runs.
bopper::Routine IronsourceBanner::WaitThenLoad() {
    while (!AdUnitSupport::ServiceAvailable()) co_await bopper::NextFrame{};
    _LoadBanner(BannerPosition::BOTTOM);
}

void IronsourceBanner::_LoadBanner(BannerPosition position) {
    AdUnitSupport::Log(std::string("LoadBanner ") + BannerPositionName(position));
    // Set before the network is called, so that a callback arriving during the call can clear it
    // without being overwritten afterwards.
    _isLoading = true;
    // Reported as a banner click, as the analytics front has no banner request event.
    AdUnitSupport::Report<&IAdsAnalytics::LogEventBannerClick>();
    // Only TOP maps to the top; any other position goes to the bottom. Both callers pass BOTTOM.
    bopper::AdNetwork::For(GetEngine())
        .LoadBanner(bopper::AdBannerSize::Smart,
                    position == BannerPosition::TOP ? bopper::AdBannerPosition::Top : bopper::AdBannerPosition::Bottom);
}

void IronsourceBanner::ShowBanner() { bopper::AdNetwork::For(GetEngine()).DisplayBanner(); }

void IronsourceBanner::HideBanner() { bopper::AdNetwork::For(GetEngine()).HideBanner(); }

void IronsourceBanner::BannerAdLoadedEvent() {
    _isLoading = false;
    AdUnitSupport::Log("BannerAdLoadedEvent");
}

void IronsourceBanner::BannerAdLoadFailedEvent(const bopper::AdNetworkError& error) {
    // Clearing the flag is all the recovery there is: no new load is started, so the game has to
    // call LoadBanner again.
    _isLoading = false;
    AdUnitSupport::Log("BannerAdLoadFailedEvent " + error.description);
}

void IronsourceBanner::BannerAdClickedEvent() {
    AdUnitSupport::Log("BannerAdClickedEvent");
    // The same event is sent for each load, so one load followed by one click counts as two
    // "bannerads_click".
    AdUnitSupport::Report<&IAdsAnalytics::LogEventBannerClick>();
}

void IronsourceBanner::BannerAdScreenPresentedEvent() {
    AdUnitSupport::Log("BannerAdScreenPresentedEvent");
    // Changes nothing if the loaded callback came first; otherwise a banner already presenting its
    // screen no longer counts as loading.
    _isLoading = false;
}

void IronsourceBanner::BannerAdScreenDismissedEvent() {
    _isLoading = false;
    AdUnitSupport::Log("BannerAdScreenDismissedEvent");
}

void IronsourceBanner::BannerAdLeftApplicationEvent() { AdUnitSupport::Log("BannerAdLeftApplicationEvent"); }

}  // namespace Corvane::QuorumSDK::Core::AdUnits
