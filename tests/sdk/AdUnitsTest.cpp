// The ad units in a real container over our ad network, on the headless platform: the
// interstitial's bounded wait ("Timeout" after 10 s, "NotReachable" at once, one routine for two
// requests), the code 509 told apart, a game callback that throws, the rewarded video shown
// without a frame of waiting, the banner always at the bottom, the player's consent reaching the
// network, and a run without the "ironsource" asset (Unvailable, loads that wait, timeouts).
#include "../services/AdRig.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "sdk/adunits/IBannerAds.h"
#include "sdk/adunits/IInterstitialAds.h"
#include "sdk/adunits/IVideoAds.h"
#include "sdk/adunits/IronSourceConfiguration.h"
#include "sdk/adunits/IronSourceInterstitial.h"
#include "sdk/adunits/IronSourceService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace Corvane::QuorumSDK::Core::AdUnits {
namespace {

using bopper::LogLevel;
using bopper::test::AdRig;
// Rate used to turn seconds into frames: Seconds(0.2) runs 12 frames. The time limits checked
// below hold only while one engine frame stands for 1/60 s.
constexpr int kFps = 60;

// Member order matters, because members are destroyed in reverse. The rig keeps to an engine,
// resources and settings that were declared before it, so it goes first. The log is declared first
// and so still captures what the others write while they are torn down.
struct AdUnitsTest : ::testing::Test {
    bopper::LogCapture log;
    bopper::TemporaryFolder folder{"ad-units"};
    std::unique_ptr<bopper::Settings> settings = bopper::Settings::Open(folder.Path());
    bopper::Resources resources;
    bopper::Engine engine;
    // Left empty until Start(), because the settings and the resource root have to be in place
    // before the container and its network are built.
    std::optional<AdRig> rig;
    bopper::Lifetime lifetime;
    std::vector<std::string> heard;

    // `withAsset`: the built-in assets (with "ironsource"); else a folder with the switches only.
    void Start(bool withAsset = true, float fill = 1.0f, int latencyMs = 800) {
        // Written before the rig exists, so the network made with it finds them. A fill of 0 makes
        // every load end in "No fill"; a latency of 0 lets a load finish within a couple of
        // frames.
        settings->SetFloat("ads.fill", fill);
        settings->SetInt("ads.latencyMs", latencyMs);
        if (withAsset) {
            resources.AddRoot(BOPPER_ASSETS);
        } else {
            // The package switches are still copied, so the same packages are on as with the
            // built-in assets and the configuration asset is what is left out.
            std::filesystem::copy_file(std::filesystem::path(BOPPER_ASSETS) / "ServiceConfigurations.json",
                                       folder.Path() / "ServiceConfigurations.json");
            resources.AddRoot(folder.Path());
        }
        rig.emplace(engine, resources, settings.get());
        // Start-up services run one frame after the container is made. Stepping here means each
        // test begins with the service's status already settled.
        engine.StepFrame();
        engine.StepFrame();
    }
    // These three lookups dereference the result, so they may be used only after Start(): with no
    // container GetService returns null.
    IInterstitialAds& Interstitial() const { return *Bootstrap::GetService<IInterstitialAds>(); }
    IVideoAds& Video() const { return *Bootstrap::GetService<IVideoAds>(); }
    IBannerAds& Banner() const { return *Bootstrap::GetService<IBannerAds>(); }
    // Rounds instead of truncating, since a product such as 8.9 * 60 can land just below 534 in
    // floating point and would then lose a frame.
    void Seconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * kFps))); }
    template <class... A>
    bopper::Delegate<void(A...)> Hear(const char* what) {
        // The label is captured as a pointer, so it has to outlive the delegate, as a string
        // literal does. The event's arguments are dropped, which lets one helper serve events of
        // different signatures.
        return bopper::Delegate<void(A...)>::FromCallable(
            &lifetime, what, [this, what](A...) { heard.push_back(what); }, lifetime.Token());
    }
};

TEST_F(AdUnitsTest, TheUnitsAreFoundByTheirInterfacesAndTheServiceIsUp) {
    Start();
    EXPECT_NE(dynamic_cast<IronSourceInterstitial*>(&Interstitial()), nullptr);
    EXPECT_EQ(Bootstrap::GetService<IronSourceService>()->GetStatus(), ServiceStatus::Available);
    EXPECT_TRUE(rig->network.IsInitialized());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "[AdNetwork] | integration: initialised"));
}

TEST_F(AdUnitsTest, AnInterstitialNeverFilledEndsInTimeoutAfterTenSecondsAndTwoRequestsMakeOneWait) {
    // With zero fill and the default latency of 800 ms the network's own failure is due at about
    // 0.8 s, well before the unit's limit of 10 s, so the two failures can be told apart by time.
    Start(true, 0.0f);
    Interstitial().onInterstitialAdLoadFailedEvent().Add(
        bopper::Delegate<void(const std::string&)>::FromCallable(&lifetime, "lf", [this](const std::string& e) {
            heard.push_back(e);
        }, lifetime.Token()));
    Interstitial().ShowInterstitial();
    Interstitial().ShowInterstitial();
    EXPECT_TRUE(Interstitial().IsLoading());
    // The second request joins the wait that is already running and counts nothing of its own.
    EXPECT_EQ(AdRig::Count("fullads_show_ready"), 1);
    Seconds(1.0);
    // The network's own no-fill arrives first.
    EXPECT_EQ(heard, (std::vector<std::string>{"No fill"}));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] LogEventFullAdsRequest"));
    // Brings the total to 1.0 + 8.9 = 9.9 s, just short of the limit, so the timeout must not have
    // been heard yet.
    Seconds(8.9);
    EXPECT_EQ(heard.size(), 1u);
    // Now at 10.2 s, past the limit. One "Timeout" for two requests shows that a single wait was
    // running.
    Seconds(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"No fill", "Timeout"}));
    EXPECT_FALSE(Interstitial().IsLoading());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] LogEventFullAdsRequestFailed"));
    // One count for the network's "No fill" and one for the timeout.
    EXPECT_EQ(AdRig::Count("fullads_request_failed"), 2);
}

TEST_F(AdUnitsTest, WithoutNetworkTheShowGivesUpAtOnceWithNotReachable) {
    Start(true, 0.0f);
    heard.clear();
    Interstitial().onInterstitialAdLoadFailedEvent().Add(
        bopper::Delegate<void(const std::string&)>::FromCallable(&lifetime, "lf", [this](const std::string& e) {
            heard.push_back(e);
        }, lifetime.Token()));
    // Set after Start(), so the service came up normally and only the show meets the missing
    // connection.
    engine.GetApplication().internetReachability = bopper::NetworkReachability::NotReachable;
    Interstitial().ShowInterstitial();
    // No frame has run since the show, so the event must have been raised inside the call itself.
    // It is also the only one: no "No fill" or "Timeout" comes with it.
    EXPECT_EQ(heard, (std::vector<std::string>{"NotReachable"}));
    EXPECT_FALSE(Interstitial().IsLoading());
    Video().onVideoAdShowFailedEvent().Add(
        bopper::Delegate<void(const std::string&)>::FromCallable(&lifetime, "vf", [this](const std::string& e) {
            heard.push_back("video " + e);
        }, lifetime.Token()));
    Video().ShowRewardedVideo();
    EXPECT_EQ(heard.back(), "video NotReachable");
}

TEST_F(AdUnitsTest, AShowFailureWithCode509CountsAsNotReadyAndAnyOtherAsFailed) {
    Start(true, 1.0f, 0);
    // Shown with none loaded: the network answers 509.
    rig->network.ShowInterstitial();
    // The call went straight to the network, past the unit, so what is counted below comes from
    // the unit listening to the network's events.
    engine.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] LogEventFullAdsShowNotReady"));
    EXPECT_EQ(AdRig::Count("fullads_show_notready"), 1);
    EXPECT_EQ(AdRig::Count("fullads_show_failed"), 0);
    // Two full-screen ads at once: another code.
    rig->network.LoadInterstitial();
    engine.RunFrames(2);
    rig->network.ShowInterstitial();
    ASSERT_TRUE(rig->network.Showing());
    // A second ad is loaded while the first is still on screen. Without it the next show would
    // fail for having nothing loaded, which is the 509 case again.
    rig->network.LoadInterstitial();
    engine.RunFrames(2);
    rig->network.ShowInterstitial();
    engine.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] LogEventFullAdsShowFailed"));
    EXPECT_EQ(AdRig::Count("fullads_show_failed"), 1);
}

TEST_F(AdUnitsTest, AGameCallbackThatThrowsIsLoggedAndTheUnitGoesOn) {
    Start(true, 1.0f, 0);
    Seconds(0.2);
    // Each throwing callback sits on its own event. The exception has to be caught around the
    // game's callback, or it would leave through the engine's frame and end the test.
    Interstitial().onInterstitialAdClosedEvent().Add(bopper::Delegate<void()>::FromCallable(
        &lifetime, "boom", [] { throw std::runtime_error("boom"); }, lifetime.Token()));
    Video().onVideoAdRewardedEvent().Add(bopper::Delegate<void(const std::string&, const std::string&, std::int32_t)>::FromCallable(
        &lifetime, "boom2", [](const std::string&, const std::string&, std::int32_t) { throw std::runtime_error("no reward"); },
        lifetime.Token()));
    Video().onVideoAdsClosedEvent().Add(Hear<>("video closed"));
    Interstitial().LoadInterstitial();
    Seconds(0.2);
    Interstitial().ShowInterstitial();
    // Runs past the ad's full length, so it closes by itself and raises the closed event with the
    // throwing callback.
    Seconds(bopper::AdNetwork::kInterstitialSeconds + 0.2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ads Analytics error: boom"));
    // The game's pause was lifted before the callback ran.
    EXPECT_EQ(engine.GetTime().timeScale, 1.0);
    Video().ShowRewardedVideo();
    Seconds(bopper::AdNetwork::kRewardedSeconds + 0.2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ads Analytics error: no reward"));
    // The closed event still arrives although the reward callback threw, so one failing callback
    // does not cut off the events after it.
    EXPECT_EQ(heard, (std::vector<std::string>{"video closed"}));
    EXPECT_EQ(engine.GetTime().timeScale, 1.0);
}

TEST_F(AdUnitsTest, ARewardedVideoAvailableShowsWithoutAFrameOfWaiting) {
    Start(true, 1.0f, 0);
    Seconds(0.2);
    // Nothing here asked for a load: the rewarded video becomes available by itself once the
    // service is up.
    ASSERT_TRUE(Video().RewardedVideoAvailability());
    Video().ShowRewardedVideo(AdPlacement{"Shop", "Coins", 50});
    // Checked with no frame between, so the ad must have been opened within the call. The network
    // shows its default placement, not the "Shop" one passed in.
    ASSERT_NE(rig->network.Showing(), nullptr);
    EXPECT_EQ(rig->network.Showing()->placementName, "DefaultRewardedVideo");
    EXPECT_FALSE(Video().IsLoading());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[VideoAds] LogEventVideoAdsShowReady"));
    ASSERT_TRUE(Video().GetPlacement("DefaultRewardedVideo"));
    EXPECT_EQ(Video().GetPlacement("DefaultRewardedVideo")->RewardName, "Reward");
    EXPECT_FALSE(Video().GetPlacement("Shop"));
}

TEST_F(AdUnitsTest, TheBannerGoesToTheBottomWhateverIsAsked) {
    Start();
    Banner().LoadBanner(BannerPosition::TOP);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "LoadBanner BOTTOM"));
    EXPECT_TRUE(Banner().IsLoading());
    EXPECT_EQ(AdRig::Count("bannerads_click"), 1);
    // Longer than the default latency of 800 ms, so the banner has arrived by the end.
    Seconds(1.0);
    EXPECT_FALSE(Banner().IsLoading());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "BannerAdLoadedEvent"));
    EXPECT_TRUE(rig->network.IsBannerShown());
    EXPECT_EQ(rig->network.BannerPositionOf(), bopper::AdBannerPosition::Bottom);
    Banner().HideBanner();
    EXPECT_FALSE(rig->network.IsBannerShown());
    // Hiding keeps the loaded banner: it is back at once, with no second load and no frame in
    // between.
    Banner().ShowBanner();
    EXPECT_TRUE(rig->network.IsBannerShown());
}

TEST_F(AdUnitsTest, ThePlayersStoredAnswerIsWhatTheNetworkIsTold) {
    // -1 stands for a player who has not answered: the key is deleted. That case and a stored 0
    // both give no consent; only a stored 1 gives it.
    for (const int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        bopper::Engine run;
        if (stored < 0)
            settings->DeleteKey("ads.consent");
        else
            settings->SetInt("ads.consent", stored);
        resources.AddRoot(BOPPER_ASSETS);
        // Built on an engine of its own after the answer is stored, so each pass starts a fresh
        // network. It is declared after that engine and therefore goes before it.
        AdRig here(run, resources, settings.get());
        run.RunFrames(2);
        EXPECT_EQ(here.network.Consent(), stored == 1);
    }
}

// At the engine's teardown the network may go before the units: they leave it gone.
TEST_F(AdUnitsTest, UnitsGoingAfterTheNetworkDoNotMakeANewOne) {
    Start();
    engine.GetSceneManager().Destroy(rig->network.GetSceneObject());
    // Destroy takes effect with the next frame, so the network is truly gone before the units are
    // touched.
    engine.StepFrame();
    ASSERT_EQ(engine.GetSceneManager().Find("AdNetwork"), nullptr);
    for (const char* unit : {"IronSourceInterstitial", "IronSourceRewardedVideo"})
        engine.GetSceneManager().Destroy(*engine.GetSceneManager().Find(unit));
    // The units' teardown runs here. If it fetched the network through a lookup that creates a
    // missing one, an "AdNetwork" object would appear again and the last check would fail.
    engine.StepFrame();
    EXPECT_EQ(engine.GetSceneManager().Find("AdNetwork"), nullptr);
}

TEST_F(AdUnitsTest, WithoutTheAssetTheServiceIsUnvailableLoadsWaitAndShowsTimeOut) {
    Start(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not found ironsource asset"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing configuration, IronSource initliazing is failed."));
    EXPECT_EQ(Bootstrap::GetService<IronSourceService>()->GetStatus(), ServiceStatus::Unvailable);
    // This load and the banner's are held back while the service is down. They report nothing: the
    // one load failure heard below comes from the show.
    Interstitial().LoadInterstitial();
    Banner().LoadBanner(BannerPosition::BOTTOM);
    Video().onVideoAdShowFailedEvent().Add(
        bopper::Delegate<void(const std::string&)>::FromCallable(&lifetime, "vf", [this](const std::string& e) {
            heard.push_back("video " + e);
        }, lifetime.Token()));
    Interstitial().onInterstitialAdLoadFailedEvent().Add(
        bopper::Delegate<void(const std::string&)>::FromCallable(&lifetime, "lf", [this](const std::string& e) {
            heard.push_back("interstitial " + e);
        }, lifetime.Token()));
    Video().ShowRewardedVideo();
    Interstitial().ShowInterstitial();
    // Long enough for both waits to run out. The video was asked first, and its timeout is
    // expected first.
    Seconds(30.0);
    EXPECT_FALSE(rig->network.IsInitialized());
    EXPECT_FALSE(Interstitial().IsInterstitialReady());
    // A banner load that goes through logs this text, as the banner test shows; its absence means
    // the load is still waiting.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "LoadBanner"));
    // The show asks the network (not up) for a load, which fails at once; then the wait runs out.
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial Interstitial is not initialised", "video Timeout",
                                               "interstitial Timeout"}));
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core::AdUnits
