// AdNetwork: our own advertising network, standing where a phone game's ad mediation SDK would:
// interstitials loaded on request, rewarded videos that load themselves, and a banner. It is the
// engine's one network (For), on a persistent object of its own, and works on its own clock (the
// frame loop's unscaled time, which stands still while the application is paused), so loads take
// their latency on the headless virtual clock too. Its behaviour comes from the settings read at
// Init (AdNetworkSettings: fill rate, latency, failing shows, the random seed).
//
// Every event is delivered from the frame loop, in the network's Update, never inside the call
// that caused it; a listener that throws is logged and the next event is still delivered.
// Shown ads go to the presenter (our placeholder advertisement in a window); without one a shown
// ad runs its time and completes by itself (CloseShowing ends it early, for tests).
//
// The application key is taken and never written anywhere: the network accepts any key.
//
// Holds: its settings, consent and switches; the state of the interstitial, the rewarded video
// and the banner (idle, loading until a time, loaded); the ad on the screen; the events waiting
// for the next frame.
// Publishes: the interstitial, rewarded-video and banner events below.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Application.h"
#include "engine/events/ListenerList.h"
#include "vendor/ads/AdNetworkError.h"
#include "vendor/ads/AdNetworkPlacement.h"
#include "vendor/ads/AdNetworkSettings.h"
#include "vendor/ads/AdShowing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Engine;
class IAdPresenter;
class Settings;

enum class AdBannerSize { Banner, Large, Rectangle, Smart };
enum class AdBannerPosition { Top, Bottom };

class AdNetwork : public Component {
public:
    // How long a shown ad runs before it can be closed.
    static constexpr double kInterstitialSeconds = 2.0;
    static constexpr double kRewardedSeconds = 5.0;
    // A rewarded video that found no ad tries again after this much more.
    static constexpr double kRewardedRetrySeconds = 5.0;
    // The ad units Init knows; any other is left out (noted in the log).
    static constexpr std::string_view kRewardedVideo = "rewardedvideo";
    static constexpr std::string_view kInterstitial = "interstitial";
    static constexpr std::string_view kBanner = "banner";

    // The network of `engine`, made on first use on a persistent object "AdNetwork".
    static AdNetwork& For(Engine& engine);
    // The same without making one (null when there is none, or it is gone: the engine's teardown).
    static AdNetwork* Find(const Engine& engine);

    // Where Init reads its settings (null: the defaults); the store must outlive the network.
    void UseSettings(const Settings* settings) { _settingsStore = settings; }
    const Settings* SettingsStore() const { return _settingsStore; }
    // Null: headless, every shown ad completes by itself. The presenter must outlive its use.
    void SetPresenter(IAdPresenter* presenter) { _presenter = presenter; }
    IAdPresenter* Presenter() const { return _presenter; }

    // The player's answer to personalised ads: without it, ads are not personalised.
    void SetConsent(bool consent);
    bool Consent() const { return _consent; }
    // Every delivered event is logged too.
    void SetAdaptersDebug(bool enabled) { _debug = enabled; }
    bool AdaptersDebug() const { return _debug; }
    void Init(std::string_view appKey, const std::vector<std::string>& adUnits);
    bool IsInitialized() const { return _initialized; }
    const AdNetworkSettings& Behaviour() const { return _behaviour; }
    // Logs what Init was given (never the key) and what it could not take.
    void ValidateIntegration();
    // The application went to the background (true) or came back: the network's clock stops meanwhile.
    void ForwardApplicationPause(bool paused);

    bool IsInterstitialReady() const { return _interstitial.state == UnitState::Loaded; }
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowInterstitial(std::string_view placementName);

    bool IsRewardedVideoAvailable() const { return _rewarded.state == UnitState::Loaded; }
    void ShowRewardedVideo();
    void ShowRewardedVideo(std::string_view placementName);
    // While on, the rewarded video becomes unavailable when the network goes, and loads again when it comes back.
    void ShouldTrackNetworkState(bool track) { _trackNetwork = track; }
    // The placement's reward; none for a name the network does not know.
    std::optional<AdNetworkPlacement> GetPlacementInfo(std::string_view placementName) const;

    void LoadBanner(AdBannerSize size, AdBannerPosition position);
    void DisplayBanner();
    void HideBanner();
    bool IsBannerLoaded() const { return _banner.state == UnitState::Loaded; }
    // Loaded and not hidden.
    bool IsBannerShown() const { return IsBannerLoaded() && _bannerDisplayed; }
    AdBannerPosition BannerPositionOf() const { return _bannerPosition; }

    // The full-screen ad on the screen, or null.
    const AdShowing* Showing() const { return _showing ? &*_showing : nullptr; }
    // The presenter's answers (and the tests'): the ad ran to its end and was closed (a rewarded
    // video then rewards); it was closed before its end (no reward); it was clicked.
    void CompleteShowing();
    void CloseShowing();
    void ClickShowing();
    void ClickBanner();
    // The network's clock: seconds of unscaled frame time, less the time the application was paused.
    double Now() const;

    ListenerList<void()> onInterstitialAdReady;
    ListenerList<void(const AdNetworkError&)> onInterstitialAdLoadFailed;
    ListenerList<void()> onInterstitialAdShowSucceeded;
    ListenerList<void(const AdNetworkError&)> onInterstitialAdShowFailed;
    ListenerList<void()> onInterstitialAdClicked;
    ListenerList<void()> onInterstitialAdOpened;
    ListenerList<void()> onInterstitialAdClosed;

    ListenerList<void()> onRewardedVideoAdOpened;
    ListenerList<void()> onRewardedVideoAdClosed;
    ListenerList<void(bool)> onRewardedVideoAvailabilityChanged;
    ListenerList<void()> onRewardedVideoAdStarted;
    ListenerList<void()> onRewardedVideoAdEnded;
    ListenerList<void(const AdNetworkPlacement&)> onRewardedVideoAdRewarded;
    ListenerList<void(const AdNetworkError&)> onRewardedVideoAdShowFailed;
    ListenerList<void(const AdNetworkPlacement&)> onRewardedVideoAdClicked;

    ListenerList<void()> onBannerAdLoaded;
    ListenerList<void(const AdNetworkError&)> onBannerAdLoadFailed;
    ListenerList<void()> onBannerAdClicked;
    ListenerList<void()> onBannerAdScreenPresented;
    ListenerList<void()> onBannerAdScreenDismissed;
    ListenerList<void()> onBannerAdLeftApplication;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class UnitState { Idle, Loading, Loaded };
    struct Unit {
        bool enabled = false;  // named in Init
        UnitState state = UnitState::Idle;
        double dueAt = 0.0;  // when a load ends
    };

    // Queues an event for the next Update; `name` goes to the debug log.
    void Post(const char* name, std::function<void()> deliver);
    void StartLoad(Unit& unit, double delay = 0.0);
    // A load has ended: whether it found an ad, or why not.
    std::optional<AdNetworkError> FinishLoad(Unit& unit);
    bool Reachable() const;
    bool Draw();
    // Counts a full-screen show; true when this one is to fail.
    bool ShowFails();
    void BeginShowing(AdFormat format, std::string placementName, double seconds);
    void EndShowing(bool completed);

    static inline AdNetwork* _current = nullptr;

    const Settings* _settingsStore = nullptr;
    IAdPresenter* _presenter = nullptr;
    AdNetworkSettings _behaviour;
    std::mt19937_64 _random;
    bool _consent = false;
    bool _debug = false;
    bool _initialized = false;
    bool _keyGiven = false;
    std::vector<std::string> _ignoredUnits;
    bool _trackNetwork = false;
    bool _networkLost = false;
    bool _appPaused = false;
    double _pausedSince = 0.0;
    double _pausedTotal = 0.0;
    int _shows = 0;

    Unit _interstitial;
    Unit _rewarded;
    Unit _banner;
    bool _bannerDisplayed = true;
    AdBannerPosition _bannerPosition = AdBannerPosition::Bottom;
    std::optional<AdShowing> _showing;

    struct Pending {
        const char* name;
        std::function<void()> deliver;
    };
    std::vector<Pending> _pending;
    std::vector<Pending> _delivering;
};

}  // namespace bopper
