// AdsService: the game's one entry point for advertisements, a scene-persistent single
// instance over the SDK's ad units (looked up in the service container). Every request returns
// at once; its callbacks run later, when the unit reports the ad's reward, close or failure. A
// unit that is missing is reported with an error and the request is dropped without any callback,
// so no caller may wait for one.
//
// Init (once, at start-up) fills the analytics context's connection and location, listens to the
// units' events, asks for a first interstitial and makes the loading panel "rewarded_loading"
// (from the template "AdTemplate/LoadingPanel" when a template loader is given and has it, else
// our own "Loading…" card), shown from a rewarded request until its reward, close or failure.
// After every interstitial that closed or failed, and every request that found none ready, a
// re-check 3 s later asks for a new one unless the unit is busy or one is ready.
//
// Holds: the callbacks of the rewarded and of the interstitial request in flight, the loading
// panel, the pending re-check.
// Subscribes (in Init): the interstitial unit's show-failed, show-succeeded and closed events; the
// video unit's opened, rewarded, closed and show-failed events.
#pragma once

#include "framework/SingletonMono.h"
#include "services/FireEventAdsData.h"

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bopper {

class AssetStore;
class ObjectTemplate;
class SceneObject;
class Templates;

using AdsCallback = std::function<void()>;

class AdsService : public GFramework::Utils::SingletonMono<AdsService> {
public:
    static constexpr std::string_view DEFAULT_LOADING_PATH = "AdTemplate/LoadingPanel";
    static constexpr double kInterstitialRecheckSeconds = 3.0;
    // The loading panel draws over the menus and the match, under the advertisement itself.
    static constexpr int kLoadingSortingOrder = 990;

    AdsCallback onRewardedWatched, onRewardedFailed, onRewardedClosed;
    AdsCallback onInterstitalSuccessCallback, onInterstitalFailCallback;
    // May be set by the scene's author; else loaded from DEFAULT_LOADING_PATH through `templates`.
    const ObjectTemplate* templateLoading = nullptr;
    SceneObject* instanceLoading = nullptr;
    RoutineHandle checkInterstitialReady;
    // Where the loading template is read and its assets found; both may be null (our own panel
    // is made then). Both must outlive the service.
    Templates* templates = nullptr;
    AssetStore* assets = nullptr;

    // Called once at start-up, before any other operation.
    void Init();
    void ShowInterstitial(AdsCallback successCallback = {}, AdsCallback failCallback = {},
                          const std::optional<FireEventAdsData>& fireEventData = std::nullopt);
    void ShowRewardVideo(AdsCallback onWatched = {}, AdsCallback onFailed = {}, AdsCallback onClosed = {},
                         const std::optional<FireEventAdsData>& fireEventData = std::nullopt);
    // Banner control; nothing in the game calls it.
    void LoadBannerAds();
    void ShowBanner();
    void HideBanner();

    // Whether a rewarded request can be answered at all (a rewarded-video unit exists): a caller
    // with another way out offers it at once when not.
    bool CanShowRewardVideo() const;

private:
    void CopyContext(const std::optional<FireEventAdsData>& fireEventData);
    void MakeLoadingPanel();
    void ShowLoading(bool shown);
    void StartInterstitialRecheck();
    Routine CheckInterstitialReady();

    void OnInterstitialAdShowFailed(const std::string& error);
    void OnInterstitialAdShowSucceeded();
    void OnInterstitialAdClosed();
    void OnVideoAdsOpened();
    void OnVideoAdRewarded(const std::string& placement, const std::string& reward, std::int32_t amount);
    void OnVideoAdsClosed();
    void OnVideoAdShowFailed(const std::string& error);
};

}  // namespace bopper
