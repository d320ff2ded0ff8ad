// AdNetwork: loads on the network's clock, shows through the presenter (or by themselves), and
// every event delivered from the frame loop.
#include "vendor/ads/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "vendor/ads/IAdPresenter.h"

#include <algorithm>
#include <exception>
#include <string>

namespace bopper {
namespace {

// Simulates ad loads and shows against a clock that can pause, and reports the outcome through
// queued events. A load puts a unit in Loading with a due time; once Update finds that time
// passed, FinishLoad settles the unit as Loaded or back to Idle. A full-screen show uses up the
// loaded unit and fills _showing, which blocks another such show until EndShowing empties it.
// Public calls and Update queue events with Post, and the end of Update delivers them. UseSettings
// has to come before Init, which reads the store once.
constexpr const char* kTag = "[AdNetwork] | ";
constexpr const char* kDefaultInterstitial = "DefaultInterstitial";
constexpr std::int32_t kRewardAmount = 1;

// std::to_string writes six decimals: 0.850000 is cut to 0.85, while 1.000000 is cut to a 1 with a
// bare point, which the next step removes.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// _current is shared by the whole process, so the engine is compared too; a network of another
// engine, or one no longer alive, counts as none.
AdNetwork* AdNetwork::Find(const Engine& engine) {
    return _current && &_current->GetEngine() == &engine && _current->IsAlive() ? _current : nullptr;
}

AdNetwork& AdNetwork::For(Engine& engine) {
    if (AdNetwork* network = Find(engine)) return *network;
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& object = scenes.CreateObject("AdNetwork");
    scenes.DontDestroyOnLoad(object);
    return object.AddComponent<AdNetwork>();
}

void AdNetwork::Awake() {
    _current = this;
    _random.seed(std::random_device{}());
}

void AdNetwork::OnDestroy() {
    // A newer network may have taken over _current by now, and its pointer must stay.
    if (_current == this) _current = nullptr;
}

// Paused at 10 and resumed at 25, the clock reads 10 at both moments: first 10 - 0 from
// _pausedSince, then 25 - 15 from _pausedTotal. A load due in two seconds before the pause is
// still due in two seconds after it.
double AdNetwork::Now() const {
    const double now = GetTime().unscaledTime - _pausedTotal;
    return _appPaused ? _pausedSince - _pausedTotal : now;
}

void AdNetwork::SetConsent(bool consent) {
    _consent = consent;
    Log::Info(std::string(kTag) + (consent ? "ads are personalised (the player agreed)"
                                           : "ads are not personalised (the player did not agree, or was not asked yet)"));
}

void AdNetwork::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
    if (_initialized) {
        Log::Warning(std::string(kTag) + "Init again is ignored");
        return;
    }
    _behaviour = AdNetworkSettings::Read(_settingsStore);
    // Replaces the random seed taken in Awake, so that a configured seed repeats the same sequence
    // of draws from run to run.
    if (_behaviour.seed) _random.seed(*_behaviour.seed);
    _keyGiven = !appKey.empty();
    _ignoredUnits.clear();
    for (const std::string& unit : adUnits) {
        if (unit == kRewardedVideo)
            _rewarded.enabled = true;
        else if (unit == kInterstitial)
            _interstitial.enabled = true;
        else if (unit == kBanner)
            _banner.enabled = true;
        else
            _ignoredUnits.push_back(unit);
    }
    _initialized = true;
    // The start-up names every unit a mediation may offer; one this network lacks is only noted.
    for (const std::string& unit : _ignoredUnits)
        Log::Info(std::string(kTag) + "the ad unit " + unit + " is not offered by this network; left out");
    Log::Info(std::string(kTag) + "initialised: fill " + Number(_behaviour.fill) + ", latency " +
              std::to_string(_behaviour.latencyMs) + " ms, every " +
              (_behaviour.failEvery > 0 ? std::to_string(_behaviour.failEvery) + "th show fails" : "show comes up"));
    // Rewarded videos load themselves from the start.
    if (_rewarded.enabled) StartLoad(_rewarded);
}

void AdNetwork::ValidateIntegration() {
    std::string units;
    for (auto [name, unit] : {std::pair{kRewardedVideo, &_rewarded}, {kInterstitial, &_interstitial}, {kBanner, &_banner}})
        if (unit->enabled) units += (units.empty() ? "" : ", ") + std::string(name);
    Log::Info(std::string(kTag) + "integration: " + (_initialized ? "initialised" : "NOT initialised") + ", " +
              (_keyGiven ? "an application key is set" : "no application key (none is needed here)") +
              ", ad units: " + (units.empty() ? "none" : units) + ", presenter: " + (_presenter ? "on screen" : "headless") +
              ", consent: " + (_consent ? "yes" : "no"));
}

void AdNetwork::ForwardApplicationPause(bool paused) {
    // A repeated notice must not count: a second pause would move _pausedSince forward, and a
    // second resume would add to _pausedTotal again.
    if (paused == _appPaused) return;
    const double now = GetTime().unscaledTime;
    if (paused)
        _pausedSince = now;
    else
        _pausedTotal += now - _pausedSince;
    _appPaused = paused;
}

bool AdNetwork::Reachable() const {
    return GetEngine().GetApplication().internetReachability != NetworkReachability::NotReachable;
}

bool AdNetwork::Draw() {
    // The two ends are settled without a random number, so they do not advance _random. In
    // between, the draw lies from 0 up to but not including 1: with a fill of 0.8, 0.79 finds an
    // ad and 0.8 does not.
    if (_behaviour.fill >= 1.0) return true;
    if (_behaviour.fill <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _behaviour.fill;
}

// One counter serves interstitials and rewarded videos together: with failEvery at 3, shows 3, 6
// and 9 fail. Testing failEvery first also avoids a modulo by zero. Callers ask after their other
// checks, so shows refused earlier are not counted.
bool AdNetwork::ShowFails() {
    ++_shows;
    return _behaviour.failEvery > 0 && _shows % _behaviour.failEvery == 0;
}

void AdNetwork::Post(const char* name, std::function<void()> deliver) { _pending.push_back({name, std::move(deliver)}); }

// With a latency of 500 ms, a retry delay of 5 falls due 5.5 seconds from now.
void AdNetwork::StartLoad(Unit& unit, double delay) {
    unit.state = UnitState::Loading;
    unit.dueAt = Now() + delay + _behaviour.latencyMs / 1000.0;
}

// An empty result means success. Connection and fill are tested when the load ends, so an outage
// that is over by then does not matter. Failure leaves the unit Idle, from where it can be loaded
// again.
std::optional<AdNetworkError> AdNetwork::FinishLoad(Unit& unit) {
    if (!Reachable()) {
        unit.state = UnitState::Idle;
        return AdNetworkError{AdNetworkError::kNoInternet, "No internet connection"};
    }
    if (!Draw()) {
        unit.state = UnitState::Idle;
        return AdNetworkError{AdNetworkError::kNoAdsToShow, "No fill"};
    }
    unit.state = UnitState::Loaded;
    return std::nullopt;
}

// Interstitials ----------------------------------------------------------------------------------

void AdNetwork::LoadInterstitial() {
    if (!_initialized || !_interstitial.enabled) {
        Post("interstitial load failed", [this] {
            onInterstitialAdLoadFailed.Invoke({AdNetworkError::kNotInitialized, "Interstitial is not initialised"});
        });
        return;
    }
    // One load at a time, and none while one is waiting to be shown.
    if (_interstitial.state != UnitState::Idle) return;
    StartLoad(_interstitial);
}

void AdNetwork::ShowInterstitial() { ShowInterstitial(kDefaultInterstitial); }

void AdNetwork::ShowInterstitial(std::string_view placementName) {
    auto fail = [this](AdNetworkError error) {
        Post("interstitial show failed", [this, error] { onInterstitialAdShowFailed.Invoke(error); });
    };
    // These three checks come before the state changes, so a show refused here keeps the loaded
    // interstitial for a later try.
    if (_showing) return fail({AdNetworkError::kAlreadyShowing, "An ad is already showing"});
    if (!IsInterstitialReady()) return fail({AdNetworkError::kNoAdsToShow, "No ads to show"});
    if (!Reachable()) return fail({AdNetworkError::kNoInternet, "No internet connection"});
    // Used up even if the show fails on the next line; the game has to call LoadInterstitial
    // again.
    _interstitial.state = UnitState::Idle;
    if (ShowFails()) return fail({AdNetworkError::kShowFailed, "The ad did not come up"});
    BeginShowing(AdFormat::Interstitial, std::string(placementName.empty() ? kDefaultInterstitial : placementName),
                 kInterstitialSeconds);
    Post("interstitial opened", [this] { onInterstitialAdOpened.Invoke(); });
    Post("interstitial show succeeded", [this] { onInterstitialAdShowSucceeded.Invoke(); });
}

// Rewarded videos --------------------------------------------------------------------------------

void AdNetwork::ShowRewardedVideo() { ShowRewardedVideo(AdNetworkPlacement::kDefaultName); }

void AdNetwork::ShowRewardedVideo(std::string_view placementName) {
    auto fail = [this](AdNetworkError error) {
        Post("rewarded video show failed", [this, error] { onRewardedVideoAdShowFailed.Invoke(error); });
    };
    if (_showing) return fail({AdNetworkError::kAlreadyShowing, "An ad is already showing"});
    if (!IsRewardedVideoAvailable()) return fail({AdNetworkError::kNoAdsToShow, "No ads to show"});
    if (!Reachable()) return fail({AdNetworkError::kNoInternet, "No internet connection"});
    // The video is used up: the next one loads once this one is over.
    _rewarded.state = UnitState::Idle;
    // Queued ahead of the show's own events, so listeners learn that the video is gone before they
    // hear of its opening or failure.
    Post("rewarded video availability changed", [this] { onRewardedVideoAvailabilityChanged.Invoke(false); });
    if (ShowFails()) {
        fail({AdNetworkError::kShowFailed, "The ad did not come up"});
        // No ad came up, so there will be no EndShowing to start the next load.
        StartLoad(_rewarded);
        return;
    }
    // An unknown placement still shows, but under the default name, and so earns the default
    // reward.
    const std::optional<AdNetworkPlacement> known = GetPlacementInfo(placementName);
    BeginShowing(AdFormat::RewardedVideo, known ? known->placementName : AdNetworkPlacement::kDefaultName, kRewardedSeconds);
    Post("rewarded video opened", [this] { onRewardedVideoAdOpened.Invoke(); });
    Post("rewarded video started", [this] { onRewardedVideoAdStarted.Invoke(); });
}

std::optional<AdNetworkPlacement> AdNetwork::GetPlacementInfo(std::string_view placementName) const {
    if (placementName != AdNetworkPlacement::kDefaultName) return std::nullopt;
    return AdNetworkPlacement{AdNetworkPlacement::kDefaultName, "Reward", kRewardAmount};
}

// Banner -----------------------------------------------------------------------------------------

void AdNetwork::LoadBanner(AdBannerSize, AdBannerPosition position) {
    if (!_initialized || !_banner.enabled) {
        Post("banner load failed",
             [this] { onBannerAdLoadFailed.Invoke({AdNetworkError::kNotInitialized, "Banner is not initialised"}); });
        return;
    }
    // Stored before the Loading check, so a call made during a load still decides where the banner
    // appears.
    _bannerPosition = position;
    if (_banner.state == UnitState::Loading) return;
    // The old banner leaves the screen while its replacement loads. _bannerDisplayed stays as it
    // was, so Update puts the new one up by itself unless the game has hidden it.
    if (_banner.state == UnitState::Loaded && _presenter) _presenter->HideBanner();
    StartLoad(_banner);
}

void AdNetwork::DisplayBanner() {
    _bannerDisplayed = true;
    if (IsBannerLoaded() && _presenter) _presenter->ShowBanner(*this, _bannerPosition);
}

void AdNetwork::HideBanner() {
    _bannerDisplayed = false;
    if (_presenter) _presenter->HideBanner();
}

void AdNetwork::ClickBanner() {
    if (IsBannerShown()) Post("banner clicked", [this] { onBannerAdClicked.Invoke(); });
}

// The ad on the screen ---------------------------------------------------------------------------

void AdNetwork::BeginShowing(AdFormat format, std::string placementName, double seconds) {
    // Set before the presenter is called, because the presenter is handed a reference to this
    // stored ad.
    _showing = AdShowing{format, std::move(placementName), seconds, Now()};
    if (_presenter) _presenter->PresentFullScreen(*this, *_showing);
}

void AdNetwork::CompleteShowing() { EndShowing(true); }

void AdNetwork::CloseShowing() { EndShowing(false); }

void AdNetwork::ClickShowing() {
    if (!_showing) return;
    if (_showing->format == AdFormat::Interstitial) {
        Post("interstitial clicked", [this] { onInterstitialAdClicked.Invoke(); });
        return;
    }
    const AdNetworkPlacement placement = *GetPlacementInfo(AdNetworkPlacement::kDefaultName);
    Post("rewarded video clicked", [this, placement] { onRewardedVideoAdClicked.Invoke(placement); });
}

void AdNetwork::EndShowing(bool completed) {
    // Once the ad is over, a second completion or close does nothing, so one ad cannot reward
    // twice.
    if (!_showing) return;
    const AdShowing ended = *_showing;
    _showing.reset();
    if (ended.format == AdFormat::Interstitial) {
        Post("interstitial closed", [this] { onInterstitialAdClosed.Invoke(); });
        return;
    }
    if (completed) {
        const AdNetworkPlacement placement =
            GetPlacementInfo(ended.placementName).value_or(*GetPlacementInfo(AdNetworkPlacement::kDefaultName));
        Post("rewarded video ended", [this] { onRewardedVideoAdEnded.Invoke(); });
        Post("rewarded video rewarded", [this, placement] { onRewardedVideoAdRewarded.Invoke(placement); });
    }
    Post("rewarded video closed", [this] { onRewardedVideoAdClosed.Invoke(); });
    StartLoad(_rewarded);
}

// The frame --------------------------------------------------------------------------------------

void AdNetwork::Update() {
    // While paused, loads do not end and a shown ad does not run out, but events already queued
    // are still delivered below.
    if (!_appPaused) {
        const double now = Now();
        if (_interstitial.state == UnitState::Loading && now >= _interstitial.dueAt) {
            if (const auto error = FinishLoad(_interstitial))
                Post("interstitial load failed", [this, e = *error] { onInterstitialAdLoadFailed.Invoke(e); });
            else
                Post("interstitial ready", [this] { onInterstitialAdReady.Invoke(); });
        }
        // With tracking on and the network lost, an overdue load waits instead of failing and
        // retrying. _networkLost is refreshed further down, so such a load ends on the frame after
        // the connection is seen again.
        if (_rewarded.state == UnitState::Loading && now >= _rewarded.dueAt && !(_trackNetwork && _networkLost)) {
            // A value here is an error. It raises no event; the unit goes straight back to Loading
            // for another try.
            if (FinishLoad(_rewarded))
                StartLoad(_rewarded, kRewardedRetrySeconds);
            else
                Post("rewarded video availability changed", [this] { onRewardedVideoAvailabilityChanged.Invoke(true); });
        }
        if (_banner.state == UnitState::Loading && now >= _banner.dueAt) {
            if (const auto error = FinishLoad(_banner)) {
                Post("banner load failed", [this, e = *error] { onBannerAdLoadFailed.Invoke(e); });
            } else {
                Post("banner loaded", [this] { onBannerAdLoaded.Invoke(); });
                if (_bannerDisplayed && _presenter) _presenter->ShowBanner(*this, _bannerPosition);
            }
        }
        if (_trackNetwork && _rewarded.enabled) {
            const bool lost = !Reachable();
            if (lost && !_networkLost && IsRewardedVideoAvailable()) {
                _rewarded.state = UnitState::Idle;
                Post("rewarded video availability changed", [this] { onRewardedVideoAvailabilityChanged.Invoke(false); });
            }
            if (!lost && _networkLost && _rewarded.state == UnitState::Idle && !_showing) StartLoad(_rewarded);
            _networkLost = lost;
        }
        // Nobody to watch it: the ad runs its time and closes.
        if (_showing && !_presenter && now >= _showing->startedAt + _showing->seconds) CompleteShowing();
    }
    if (_pending.empty()) return;
    // Swapped out before delivery: a listener may call the network and so Post more, which would
    // otherwise grow the vector being walked. Those new events wait for the next Update.
    _delivering.swap(_pending);
    for (Pending& event : _delivering) {
        if (_debug) Log::Info(std::string(kTag) + "event: " + event.name);
        try {
            event.deliver();
        } catch (const std::exception& e) {
            Log::Error(std::string(kTag) + "a listener of the event " + event.name + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(kTag) + "a listener of the event " + event.name + " failed");
        }
    }
    // Without this the next swap would put these events back into _pending, to be delivered a
    // second time.
    _delivering.clear();
}

}  // namespace bopper
