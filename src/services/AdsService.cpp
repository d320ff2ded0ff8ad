// AdsService: the requests handed to the ad units, their events turned into the callers'
// callbacks, the loading panel and the interstitial re-check.
#include "services/AdsService.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/Bootstrap.h"
#include "sdk/Development.h"
#include "sdk/IDebug.h"
#include "sdk/adunits/IBannerAds.h"
#include "sdk/adunits/IInterstitialAds.h"
#include "sdk/adunits/IVideoAds.h"
#include "sdk/analytics/AdsContext.h"

namespace bopper {
namespace {

using Corvane::QuorumSDK::Core::AdsContext;
using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::IDebug;
using Corvane::QuorumSDK::Core::AdUnits::BannerPosition;
using Corvane::QuorumSDK::Core::AdUnits::IBannerAds;
using Corvane::QuorumSDK::Core::AdUnits::IInterstitialAds;
using Corvane::QuorumSDK::Core::AdUnits::IVideoAds;

// The debug service is looked up for each message, so lines written before it is registered go out
// through Development::Log and later ones through the service.
void Write(std::string_view message, LogLevel type) {
    if (IDebug* debug = Bootstrap::GetService<IDebug>())
        debug->WriteLog(message, type);
    else
        Corvane::QuorumSDK::Core::Development::Log(message, type);
}
void Info(std::string_view message) { Write(message, LogLevel::Log); }
void Error(std::string_view message) { Write(message, LogLevel::Error); }

// Runs a stored callback once: it is cleared first, so a callback that asks again keeps its own.
void RunOnce(AdsCallback& callback) {
    AdsCallback taken = std::move(callback);
    // A moved-from std::function is left in an unspecified state, so the slot has to be emptied
    // explicitly; without this a repeated event could run the same callback again.
    callback = nullptr;
    // Callers may leave any callback out, and calling an empty std::function throws.
    if (taken) taken();
}

}  // namespace

void AdsService::Init() {
    if (AdsContext* context = Bootstrap::GetService<AdsContext>()) {
        // Reachability is sampled once here; later the field changes only when a request brings
        // its own event data.
        context->Connection =
            GetEngine().GetApplication().internetReachability != NetworkReachability::NotReachable ? "online" : "offline";
        context->Location = "loading";
    }
    if (IInterstitialAds* interstitial = Bootstrap::GetService<IInterstitialAds>()) {
        // The listeners go in before the first load is asked for, so the outcome of that load and
        // of every later show finds them in place.
        interstitial->onInterstitialAdShowFailedEvent().Add(Listener<&AdsService::OnInterstitialAdShowFailed>());
        interstitial->onInterstitialAdShowSucceededEvent().Add(Listener<&AdsService::OnInterstitialAdShowSucceeded>());
        interstitial->onInterstitialAdClosedEvent().Add(Listener<&AdsService::OnInterstitialAdClosed>());
        interstitial->LoadInterstitial();
    } else {
        // A missing unit does not stop the start-up: the video unit and the loading panel are
        // still set up below.
        Error("IInterstitialAds service is not available: Bootstrap.GetService<IInterstitialAds>() == null");
    }
    if (IVideoAds* video = Bootstrap::GetService<IVideoAds>()) {
        video->onVideoAdsOpenedEvent().Add(Listener<&AdsService::OnVideoAdsOpened>());
        video->onVideoAdRewardedEvent().Add(Listener<&AdsService::OnVideoAdRewarded>());
        video->onVideoAdsClosedEvent().Add(Listener<&AdsService::OnVideoAdsClosed>());
        video->onVideoAdShowFailedEvent().Add(Listener<&AdsService::OnVideoAdShowFailed>());
    } else {
        Error("IVideoAds service is not available");
    }
    MakeLoadingPanel();
}

// The loading panel ------------------------------------------------------------------------------

void AdsService::MakeLoadingPanel() {
    // A panel that is already set is kept exactly as it is, neither renamed nor hidden here.
    if (instanceLoading) return;
    // A template set by the author wins. The default path is tried only without one, and if it
    // yields nothing the pointer stays null and the built-in card below is used.
    if (!templateLoading && templates && templates->Load(DEFAULT_LOADING_PATH))
        templateLoading = templates->Load(DEFAULT_LOADING_PATH);
    SceneManager& scenes = GetSceneManager();
    // Instantiating needs the loader and the asset store as well, so even an author's template
    // falls back to the built-in card when either is null.
    if (templateLoading && templates && assets) {
        instanceLoading = templates->Instantiate(*templateLoading, scenes, &GetSceneObject(), *assets);
    }
    if (!instanceLoading) {
        // Our own card: a dimmed screen with a line of text.
        SceneObject& panel = scenes.CreateObject("rewarded_loading", &GetSceneObject());
        panel.AddComponent<Canvas>().sortingOrder = kLoadingSortingOrder;
        SceneObject& backdrop = panel.CreateChild("Backdrop");
        auto& cover = backdrop.AddComponent<RectTransform>();
        // Anchors on opposite corners with a zero size delta stretch the backdrop over its whole
        // parent, whatever the screen size.
        cover.anchorMin = {0.0f, 0.0f};
        cover.anchorMax = {1.0f, 1.0f};
        cover.sizeDelta = {0.0f, 0.0f};
        backdrop.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.7f};
        SceneObject& card = panel.CreateChild("Card");
        card.AddComponent<RectTransform>().sizeDelta = {640.0f, 200.0f};
        card.AddComponent<Image>().color = {0.16f, 0.12f, 0.26f, 1.0f};
        SceneObject& line = card.CreateChild("Text");
        // The text box is 40 units smaller than the 640 by 200 card in both directions, which
        // leaves a 20-unit margin on each side when centred.
        line.AddComponent<RectTransform>().sizeDelta = {600.0f, 160.0f};
        auto& text = line.AddComponent<Text>();
        text.text = "Loading\u2026";
        text.fontSize = 56;
        text.color = Color::White();
        instanceLoading = &panel;
    }
    // Both sources end up under the same name and hidden, so the rest of the class need not know
    // which one was used.
    instanceLoading->SetName("rewarded_loading");
    instanceLoading->SetActive(false);
}

// Does nothing while there is no panel, so a request made without one still goes through.
void AdsService::ShowLoading(bool shown) {
    if (instanceLoading) instanceLoading->SetActive(shown);
}

// Requests ---------------------------------------------------------------------------------------

void AdsService::CopyContext(const std::optional<FireEventAdsData>& fireEventData) {
    // Without event data the context is left alone and keeps what Init or an earlier request
    // wrote.
    AdsContext* context = fireEventData ? Bootstrap::GetService<AdsContext>() : nullptr;
    if (!context) return;
    // Every field, the empty ones too.
    context->SongACMId = fireEventData->SongACMId;
    context->SongName = fireEventData->SongName;
    context->SongUnlockType = fireEventData->SongUnlockType;
    context->Connection = fireEventData->Connection;
    context->Location = fireEventData->Location;
    context->AccumulatedCount = fireEventData->AccumulatedCount;
    context->Reward = fireEventData->Reward;
}

// Tells only that a unit is registered, not that a video is loaded; a request can still end in the
// failure callback.
bool AdsService::CanShowRewardVideo() const { return Bootstrap::GetService<IVideoAds>() != nullptr; }

void AdsService::ShowRewardVideo(AdsCallback onWatched, AdsCallback onFailed, AdsCallback onClosed,
                                 const std::optional<FireEventAdsData>& fireEventData) {
    // The context is filled before the unit is asked, so whatever reads it during the ad sees this
    // request's data. It changes even if the request is then dropped.
    CopyContext(fireEventData);
    IVideoAds* video = Bootstrap::GetService<IVideoAds>();
    if (!video) {
        Error("IVideoAds service is not available");
        return;
    }
    // All three slots are replaced together, before the unit is called. This discards leftovers of
    // the previous video, such as a failure callback that was never needed, and lets an event
    // raised during the call find the right callbacks.
    onRewardedWatched = std::move(onWatched);
    onRewardedFailed = std::move(onFailed);
    onRewardedClosed = std::move(onClosed);
    // The panel goes up before the unit is called: if the unit reported a failure from inside the
    // call, the reverse order would show the panel after it had been hidden.
    ShowLoading(true);
    video->ShowRewardedVideo();
}

void AdsService::ShowInterstitial(AdsCallback successCallback, AdsCallback failCallback,
                                  const std::optional<FireEventAdsData>& fireEventData) {
    CopyContext(fireEventData);
    IInterstitialAds* interstitial = Bootstrap::GetService<IInterstitialAds>();
    if (!interstitial) {
        Error("Bootstrap.GetService<IInterstitialAds>() == null");
        return;
    }
    // Only a ready ad takes over the callback slots. Otherwise the new callbacks are discarded
    // without being run, and the request merely schedules a re-check.
    if (interstitial->IsInterstitialReady()) {
        onInterstitalSuccessCallback = std::move(successCallback);
        onInterstitalFailCallback = std::move(failCallback);
        interstitial->ShowInterstitial();
        Info("[Interstitial] Bootstrap.GetService<IInterstitialAds>().ShowInterstitial()");
        return;
    }
    // The callbacks of the last shown ad stay.
    StartInterstitialRecheck();
    Error("Bootstrap.GetService<IInterstitialAds>() is not ready !!");
}

// The banner methods keep no state here: each looks the unit up afresh, and a missing unit ends in
// an error message and nothing else.
void AdsService::LoadBannerAds() {
    IBannerAds* banner = Bootstrap::GetService<IBannerAds>();
    if (!banner) {
        Error("[Banner] Bootstrap.GetService<IBannerAds>() == null");
        return;
    }
    banner->LoadBanner(BannerPosition::BOTTOM);
    Info("[Banner]:  Bootstrap.GetService<IBannerAds>().LoadBanner()");
}

void AdsService::HideBanner() {
    IBannerAds* banner = Bootstrap::GetService<IBannerAds>();
    if (!banner) {
        Error("[Banner] Bootstrap.GetService<IBannerAds>() == null");
        return;
    }
    Info("[Banner]: Bootstrap.GetService<IBannerAds>().HideBanner() ");
    banner->HideBanner();
}

void AdsService::ShowBanner() {
    IBannerAds* banner = Bootstrap::GetService<IBannerAds>();
    if (!banner) {
        Error("Bootstrap.GetService<IBannerAds>() == null");
        return;
    }
    Info("[Banner] Bootstrap.GetService<IBannerAds>().ShowBanner()");
    banner->ShowBanner();
}

// The interstitial re-check ----------------------------------------------------------------------

void AdsService::StartInterstitialRecheck() {
    // Stopping the earlier routine keeps a single re-check pending and restarts its wait: with one
    // started at 0 s and another at 2 s, the check happens at 5 s, not at 3 s.
    StopRoutine(checkInterstitialReady);
    checkInterstitialReady = StartRoutine(CheckInterstitialReady());
}

// Checks once and ends; another check needs another close, failure or unready request.
Routine AdsService::CheckInterstitialReady() {
    co_await Seconds{kInterstitialRecheckSeconds};
    // Looked up after the wait, so no pointer to the unit is held across the suspension.
    IInterstitialAds* interstitial = Bootstrap::GetService<IInterstitialAds>();
    if (interstitial && !interstitial->IsLoading() && !interstitial->IsInterstitialReady()) interstitial->LoadInterstitial();
}

// The units' events ------------------------------------------------------------------------------

void AdsService::OnInterstitialAdClosed() {
    // Not cleared: a second close calls it again.
    if (onInterstitalSuccessCallback) onInterstitalSuccessCallback();
    // Runs after the callback, so a re-check the callback itself may have started is replaced by
    // this one.
    StartInterstitialRecheck();
    Info("[Interstitial] Ad Closed");
}

// Only logged: the success callback waits for the close, when the player is back in the game.
void AdsService::OnInterstitialAdShowSucceeded() { Info("[Interstitial] Ad Show Successed"); }

void AdsService::OnInterstitialAdShowFailed(const std::string& error) {
    RunOnce(onInterstitalFailCallback);
    StartInterstitialRecheck();
    Error("[Interstitial] Ad Show Failed.\nError: " + error);
}

// The opening changes nothing; the panel stays up behind the video until one of the events below
// hides it.
void AdsService::OnVideoAdsOpened() {}

// The reward and the close use separate slots, so one video can run both callbacks, in whichever
// order the events come. A repeated reward event finds its slot empty and grants nothing more.
void AdsService::OnVideoAdRewarded(const std::string& placement, const std::string& reward, std::int32_t amount) {
    RunOnce(onRewardedWatched);
    ShowLoading(false);
    // The placement, reward and amount go only into the log; the callback gets no arguments, so
    // the caller must know what it is granting.
    Info("VideoAdRewardedEvent: placement " + placement + ", reward " + reward + " amount " + std::to_string(amount));
}

// Runs for a rewarded video as well as an abandoned one, so onClosed alone does not tell whether
// the reward was earned.
void AdsService::OnVideoAdsClosed() {
    RunOnce(onRewardedClosed);
    ShowLoading(false);
    Info("VideoAdsClosedEvent");
}

void AdsService::OnVideoAdShowFailed(const std::string& error) {
    RunOnce(onRewardedFailed);
    ShowLoading(false);
    Error("VideoAdShowFailedEvent " + error);
}

}  // namespace bopper
