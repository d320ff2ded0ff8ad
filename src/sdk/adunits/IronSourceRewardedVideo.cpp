// IronSourceRewardedVideo: the bounded wait for a video and the network's events.
#include "sdk/adunits/IronSourceRewardedVideo.h"

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "sdk/Bootstrap.h"
#include "vendor/ads/AdNetwork.h"

namespace Corvane::QuorumSDK::Core::AdUnits {

// Holds a show request until a video is available, then turns the network's callbacks into game
// events, analytics and a paused game. Start subscribes and sets _rewardedVideoAvailability, which
// the availability callback then keeps current. ShowRewardedVideo starts ShowRoutine, which checks
// that flag once a frame and either hands over to the network or raises the show-failed event.
// From there the network's callbacks carry the show, with the opened, closed and failed handlers
// sharing `pause`.
AdsContext* IronSourceRewardedVideo::Context() const { return Bootstrap::GetService<AdsContext>(); }

// The network is asked on each call and nothing is cached. A name it does not know gives nullopt,
// so callers must test the result before reading the reward.
std::optional<AdPlacement> IronSourceRewardedVideo::GetPlacement(std::string_view placementName) const {
    const auto info = bopper::AdNetwork::For(GetEngine()).GetPlacementInfo(placementName);
    if (!info) return std::nullopt;
    return AdPlacement{info->placementName, info->rewardName, info->rewardAmount};
}

// Every Add here has its Remove in OnDestroy; a new subscription needs both.
void IronSourceRewardedVideo::Start() {
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    network.ShouldTrackNetworkState(true);
    network.onRewardedVideoAdOpened.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdOpenedEvent>());
    network.onRewardedVideoAdClosed.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdClosedEvent>());
    network.onRewardedVideoAvailabilityChanged.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent>());
    network.onRewardedVideoAdStarted.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdStartedEvent>());
    network.onRewardedVideoAdEnded.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdEndedEvent>());
    network.onRewardedVideoAdRewarded.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdRewardedEvent>());
    network.onRewardedVideoAdShowFailed.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent>());
    network.onRewardedVideoAdClicked.Add(Listener<&IronSourceRewardedVideo::RewardedVideoAdClickedEvent>());
    // A video may have become available before this unit started listening.
    _rewardedVideoAvailability = network.IsRewardedVideoAvailable();
}

void IronSourceRewardedVideo::OnDestroy() {
    // The network may be gone already when the engine is torn down.
    bopper::AdNetwork* found = bopper::AdNetwork::Find(GetEngine());
    if (!found) return;
    bopper::AdNetwork& network = *found;
    network.onRewardedVideoAdOpened.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdOpenedEvent>());
    network.onRewardedVideoAdClosed.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdClosedEvent>());
    network.onRewardedVideoAvailabilityChanged.Remove(
        Listener<&IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent>());
    network.onRewardedVideoAdStarted.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdStartedEvent>());
    network.onRewardedVideoAdEnded.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdEndedEvent>());
    network.onRewardedVideoAdRewarded.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdRewardedEvent>());
    network.onRewardedVideoAdShowFailed.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent>());
    network.onRewardedVideoAdClicked.Remove(Listener<&IronSourceRewardedVideo::RewardedVideoAdClickedEvent>());
}

void IronSourceRewardedVideo::ShowRewardedVideo() {
    // One request waits at a time: a second call during the wait is dropped without an event. The
    // flag is set before the routine starts, and ShowRoutine clears it once the wait is over.
    if (Showing) return;
    Showing = true;
    StartRoutine(ShowRoutine());
}

// The placement is not passed on: every video shows at the default placement.
void IronSourceRewardedVideo::ShowRewardedVideo(const AdPlacement&) { ShowRewardedVideo(); }

// Waits for the availability flag, then shows or reports failure. With kShowWaitSeconds at 5, a
// request made at game time 100 that gets no video is given up at about 105 with "Timeout"; as the
// time is scaled, a slowed game waits longer in real time.
bopper::Routine IronSourceRewardedVideo::ShowRoutine() {
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsShowReady");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsShowReady>();
    const double start = GetTime().time;
    std::string error;
    // The flag is tested before the first suspension, so a video that is already available shows
    // without losing a frame. The give-up reason is also asked for before each suspension, so a
    // missing network ends the wait on the first pass.
    while (!_rewardedVideoAvailability) {
        error = AdUnitSupport::GiveUpReason(*this, start, kShowWaitSeconds);
        if (!error.empty()) break;
        co_await bopper::NextFrame{};
    }
    // Cleared before the outcome is known, so a listener that answers the failure event with a new
    // ShowRewardedVideo is not turned away by the guard there. It also means IsLoading covers the
    // wait only, not the time the video is on screen.
    Showing = false;
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    // The network's own answer decides, not the flag or the give-up reason: a video that turns up
    // just as the wait ends is still shown, and `error` is then dropped.
    if (network.IsRewardedVideoAvailable()) {
        network.ShowRewardedVideo();
        co_return;
    }
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsShowNotReady");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsShowNotReady>();
    AdUnitSupport::Raise(_onVideoAdShowFailedEvent, error);
}

void IronSourceRewardedVideo::RewardedVideoAdOpenedEvent() {
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsShow");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsShow>();
    // Listeners run before the pause, while the game is still going.
    AdUnitSupport::Raise(_onVideoAdsOpenedEvent);
    AdUnitSupport::PauseGame(*this, pause);
}

void IronSourceRewardedVideo::RewardedVideoAdClosedEvent() {
    // Listeners run before the game resumes, so what they change is in place when play goes on.
    AdUnitSupport::Raise(_onVideoAdsClosedEvent);
    AdUnitSupport::ResumeGame(*this, pause);
}

void IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent(bool available) {
    // A waiting ShowRoutine sees the new value at its next frame check; nothing is started from
    // here.
    _rewardedVideoAvailability = available;
    AdUnitSupport::Log(std::string("IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: ") + (available ? "True" : "False"));
}

void IronSourceRewardedVideo::RewardedVideoAdStartedEvent() { AdUnitSupport::Log("IronSourceRewardedVideo: RewardedVideoAdStartedEvent"); }

// Reports the end of playback only. The reward and the closing arrive through their own callbacks,
// and the game stays paused until the closing.
void IronSourceRewardedVideo::RewardedVideoAdEndedEvent() {
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsFinish");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsFinish>();
}

// The unit grants nothing itself: it passes the placement name, reward name and amount to the
// listeners, who must do the granting.
void IronSourceRewardedVideo::RewardedVideoAdRewardedEvent(const bopper::AdNetworkPlacement& placement) {
    AdUnitSupport::Log("IronSourceRewardedVideo: RewardedVideoAdRewardedEvent");
    AdUnitSupport::Raise(_onVideoAdRewardedEvent, placement.placementName, placement.rewardName, placement.rewardAmount);
}

void IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent(const bopper::AdNetworkError& error) {
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsShowFailed");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsShowFailed>();
    // The same event carries ShowRoutine's give-up reasons, so listeners get either those fixed
    // words or the network's own description.
    AdUnitSupport::Raise(_onVideoAdShowFailedEvent, error.description);
    // A show can fail before the opened callback has paused the game; the test keeps this from
    // undoing a pause that was never made.
    if (pause.paused) AdUnitSupport::ResumeGame(*this, pause);
}

void IronSourceRewardedVideo::RewardedVideoAdClickedEvent(const bopper::AdNetworkPlacement&) {
    AdUnitSupport::Log("[VideoAds] LogEventVideoAdsClick");
    AdUnitSupport::Report<&IAdsAnalytics::LogEventVideoAdsClick>();
}

}  // namespace Corvane::QuorumSDK::Core::AdUnits
