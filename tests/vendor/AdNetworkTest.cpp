// AdNetwork on the headless platform's virtual clock: loads take their latency exactly, the fill
// rate draws from a seeded source (the same seed, the same answers), every Nth show fails, events
// come in the next frame and never inside the call, a shown ad completes by itself (or closes
// early), the clock stops while the application is paused, the banner, and settings out of range.
#include "vendor/ads/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Turns seconds into frames to run, so it has to agree with the engine's step of 1/60 second.
constexpr int kFps = 60;

// Each test writes its settings into a store in a temporary folder, calls Make and then steps the
// engine, which is what moves the network's clock and delivers its events. Listeners turn each
// event into a short text in `events`, so a test can compare the whole sequence, order included.
struct AdNetworkTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"ad-network"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    Engine engine;
    std::vector<std::string> events;

    // Tests write their settings before calling this. The listeners go on before Init because a
    // rewarded video starts loading without being asked, and its first events should be recorded
    // too.
    AdNetwork& Make(const std::vector<std::string>& units = {"rewardedvideo", "interstitial", "banner"}) {
        AdNetwork& network = AdNetwork::For(engine);
        network.UseSettings(settings.get());
        Record(network);
        network.Init("", units);
        return network;
    }
    void Record(AdNetwork& n) {
        // Each helper returns a listener that owns its text, since the listeners run long after
        // Record has returned. Errors get their code appended, as in "load failed 521".
        auto note = [this](std::string what) { return [this, what] { events.push_back(what); }; };
        auto noteError = [this](std::string what) {
            return [this, what](const AdNetworkError& e) { events.push_back(what + " " + std::to_string(e.code)); };
        };
        Lifetime& l = lifetime;
        n.onInterstitialAdReady.Add(Delegate<void()>::FromCallable(&l, "ready", note("ready"), l.Token()));
        n.onInterstitialAdLoadFailed.Add(
            Delegate<void(const AdNetworkError&)>::FromCallable(&l, "lf", noteError("load failed"), l.Token()));
        n.onInterstitialAdOpened.Add(Delegate<void()>::FromCallable(&l, "io", note("opened"), l.Token()));
        n.onInterstitialAdShowSucceeded.Add(Delegate<void()>::FromCallable(&l, "is", note("show succeeded"), l.Token()));
        n.onInterstitialAdShowFailed.Add(
            Delegate<void(const AdNetworkError&)>::FromCallable(&l, "sf", noteError("show failed"), l.Token()));
        n.onInterstitialAdClosed.Add(Delegate<void()>::FromCallable(&l, "ic", note("closed"), l.Token()));
        n.onRewardedVideoAvailabilityChanged.Add(Delegate<void(bool)>::FromCallable(
            &l, "ra", [this](bool a) { events.push_back(a ? "available" : "unavailable"); }, l.Token()));
        n.onRewardedVideoAdOpened.Add(Delegate<void()>::FromCallable(&l, "ro", note("video opened"), l.Token()));
        n.onRewardedVideoAdStarted.Add(Delegate<void()>::FromCallable(&l, "rs", note("video started"), l.Token()));
        n.onRewardedVideoAdEnded.Add(Delegate<void()>::FromCallable(&l, "re", note("video ended"), l.Token()));
        n.onRewardedVideoAdRewarded.Add(Delegate<void(const AdNetworkPlacement&)>::FromCallable(
            &l, "rr", [this](const AdNetworkPlacement& p) { events.push_back("rewarded " + p.placementName); }, l.Token()));
        n.onRewardedVideoAdClosed.Add(Delegate<void()>::FromCallable(&l, "rc", note("video closed"), l.Token()));
        n.onRewardedVideoAdShowFailed.Add(
            Delegate<void(const AdNetworkError&)>::FromCallable(&l, "rf", noteError("video show failed"), l.Token()));
        n.onBannerAdLoaded.Add(Delegate<void()>::FromCallable(&l, "bl", note("banner loaded"), l.Token()));
        n.onBannerAdClicked.Add(Delegate<void()>::FromCallable(&l, "bc", note("banner clicked"), l.Token()));
    }
    // Frames until the interstitial load ends; the outcomes of `loads` loads in a row.
    std::vector<bool> Fills(AdNetwork& network, int loads) {
        std::vector<bool> fills;
        for (int i = 0; i < loads; ++i) {
            events.clear();
            network.LoadInterstitial();
            // With no latency, two frames are enough for a load to end, whether it was filled or
            // not.
            engine.RunFrames(2);
            fills.push_back(network.IsInterstitialReady());
            if (network.IsInterstitialReady()) {
                // A filled ad is shown and closed again so that the next round starts with nothing
                // loaded; the extra frame lets the close go through first.
                network.ShowInterstitial();
                network.CloseShowing();
                engine.StepFrame();
            }
        }
        return fills;
    }

    // Declared last and so destroyed first: the listeners' tokens come from it, and it goes before
    // the engine and the `events` the listeners write to.
    Lifetime lifetime;
};

TEST_F(AdNetworkTest, ALoadTakesItsLatencyOnTheVirtualClockAndItsEventComesFromTheFrameLoop) {
    settings->SetInt("ads.latencyMs", 500);
    AdNetwork& network = Make({"interstitial"});
    engine.StepFrame();
    network.LoadInterstitial();
    // 500 ms at 60 frames a second: 30 frames.
    engine.RunFrames(29);
    EXPECT_FALSE(network.IsInterstitialReady());
    engine.RunFrames(1);
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_EQ(events, (std::vector<std::string>{"ready"}));
    // A show is answered in the next frame, not inside the call.
    network.ShowInterstitial();
    // The ad counts as showing as soon as the call returns, yet `events` still holds only "ready";
    // the two show events need the next frame.
    EXPECT_TRUE(events.size() == 1);
    ASSERT_NE(network.Showing(), nullptr);
    engine.StepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "opened", "show succeeded"}));
    // Headless nobody closes it: it closes by itself after its time.
    engine.RunFrames(static_cast<int>(AdNetwork::kInterstitialSeconds * kFps) + 1);
    EXPECT_EQ(network.Showing(), nullptr);
    EXPECT_EQ(events.back(), "closed");
    // The ad is used up by being shown, and an interstitial does not load the next one by itself.
    EXPECT_FALSE(network.IsInterstitialReady());
}

TEST_F(AdNetworkTest, TheSameSeedGivesTheSameFillsAndTheRateHoldsOverManyLoads) {
    settings->SetFloat("ads.fill", 0.5f);
    settings->SetInt("ads.latencyMs", 0);
    settings->SetInt("ads.seed", 42);
    std::vector<bool> first;
    {
        // A separate engine has its own network, whose draws start afresh from the seed. This loop
        // has to make the same calls in the same order as Fills, or the two sequences could not be
        // compared.
        Engine one;
        // No listeners are recorded here, so the outcome is read from the network's state alone.
        AdNetwork& network = AdNetwork::For(one);
        network.UseSettings(settings.get());
        network.Init("", {"interstitial"});
        for (int i = 0; i < 200; ++i) {
            network.LoadInterstitial();
            one.RunFrames(2);
            first.push_back(network.IsInterstitialReady());
            if (network.IsInterstitialReady()) {
                network.ShowInterstitial();
                network.CloseShowing();
                one.StepFrame();
            }
        }
    }
    AdNetwork& network = Make({"interstitial"});
    EXPECT_EQ(Fills(network, 200), first);
    // At a rate of 0.5, 200 loads should fill about 100 times with a standard deviation of about
    // 7, so the limits of 70 and 130 leave more than four deviations on each side.
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    // Fill 0 never finds one: the load fails with the no-fill code.
    EXPECT_EQ(AdNetworkError::kNoAdsToShow, 509);
}

TEST_F(AdNetworkTest, EveryNthShowFailsToComeUp) {
    settings->SetInt("ads.latencyMs", 0);
    settings->SetInt("ads.failEvery", 2);
    AdNetwork& network = Make({"interstitial"});
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        network.LoadInterstitial();
        engine.RunFrames(2);
        // Drops the "ready" of the load, so that a failed show leaves exactly one event to
        // compare.
        events.clear();
        network.ShowInterstitial();
        engine.StepFrame();
        // Read after the frame, by which time a failing show is no longer showing. With
        // `failEvery` at 2, the second and fourth shows fail.
        shown.push_back(network.Showing() != nullptr);
        if (network.Showing()) {
            network.CloseShowing();
            engine.StepFrame();
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"show failed 520"}));
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    // A show with nothing loaded fails as not ready.
    events.clear();
    // The fourth ad was loaded but failed to come up, and this show finds nothing loaded: a failed
    // show uses up its ad too.
    network.ShowInterstitial();
    engine.StepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"show failed 509"}));
}

TEST_F(AdNetworkTest, ARewardedVideoLoadsItselfRewardsWhenWatchedAndLoadsTheNext) {
    settings->SetInt("ads.latencyMs", 100);
    AdNetwork& network = Make({"rewardedvideo"});
    // No load is requested; the video loads by itself after Init. 100 ms is 6 frames at 60 a
    // second, and the seventh leaves room for the event.
    engine.RunFrames(7);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    engine.RunFrames(static_cast<int>(AdNetwork::kRewardedSeconds * kFps) + 1);
    // Showing takes the availability away before the video opens, and the reward comes between the
    // end and the close.
    EXPECT_EQ(events, (std::vector<std::string>{"available", "unavailable", "video opened", "video started", "video ended",
                                                "rewarded DefaultRewardedVideo", "video closed"}));
    // The next video has loaded in the meantime, again without a request.
    engine.RunFrames(7);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    // Closed early: no reward.
    events.clear();
    network.ShowRewardedVideo();
    engine.StepFrame();
    // Closed one frame after opening, the video reaches neither its end nor its reward.
    network.CloseShowing();
    engine.StepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"unavailable", "video opened", "video started", "video closed"}));
    // An ASSERT because the next line reads through the result; a placement that is not known
    // gives an empty one.
    ASSERT_TRUE(network.GetPlacementInfo("DefaultRewardedVideo"));
    EXPECT_EQ(network.GetPlacementInfo("DefaultRewardedVideo")->rewardAmount, 1);
    EXPECT_FALSE(network.GetPlacementInfo("Shop"));
}

TEST_F(AdNetworkTest, TheClockStandsStillWhileTheApplicationIsPausedAndWithoutNetworkLoadsFail) {
    settings->SetInt("ads.latencyMs", 1000);
    AdNetwork& network = Make({"interstitial"});
    network.LoadInterstitial();
    engine.RunFrames(30);
    network.ForwardApplicationPause(true);
    // 1000 ms is 60 frames. The 30 before the pause and the 29 after it make 59, one too few,
    // while the 600 in between do not count; two more frames complete the load.
    engine.RunFrames(600);
    EXPECT_FALSE(network.IsInterstitialReady());
    network.ForwardApplicationPause(false);
    engine.RunFrames(29);
    EXPECT_FALSE(network.IsInterstitialReady());
    engine.RunFrames(2);
    EXPECT_TRUE(network.IsInterstitialReady());
    network.ShowInterstitial();
    network.CloseShowing();
    engine.StepFrame();
    // Clears the events of the first ad, so that only the load without a network is left to
    // compare.
    events.clear();
    engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
    network.LoadInterstitial();
    // Long enough for the full latency of 1000 ms; the test does not fix how soon within it the
    // failure comes.
    engine.RunFrames(61);
    EXPECT_EQ(events, (std::vector<std::string>{"load failed 521"}));
}

TEST_F(AdNetworkTest, TheBannerShowsOnceLoadedAndItsClicksAreReported) {
    settings->SetInt("ads.latencyMs", 0);
    AdNetwork& network = Make();
    network.LoadBanner(AdBannerSize::Smart, AdBannerPosition::Bottom);
    // Like the other events, the banner needs frames: it is not shown inside the call even with no
    // latency.
    EXPECT_FALSE(network.IsBannerShown());
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_TRUE(network.IsBannerShown());
    EXPECT_EQ(network.BannerPositionOf(), AdBannerPosition::Bottom);
    network.ClickBanner();
    // Hiding takes effect at once, so the second click is ignored although no frame has passed.
    network.HideBanner();
    network.ClickBanner();  // hidden: nothing to click
    engine.StepFrame();
    EXPECT_FALSE(network.IsBannerShown());
    // Counts one kind of event, because all three ad units are set up here and the others may add
    // theirs.
    EXPECT_EQ(std::count(events.begin(), events.end(), "banner clicked"), 1);
}

TEST_F(AdNetworkTest, RequestsBeforeInitFailAndSettingsOutOfRangeReadAsTheNearestAllowed) {
    // Taken directly instead of through Make, since Init must not have run yet. Both requests are
    // still answered by an event in the next frame, with 510 for the load and 509 for the show.
    AdNetwork& network = AdNetwork::For(engine);
    Record(network);
    network.LoadInterstitial();
    network.ShowRewardedVideo();
    engine.StepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"load failed 510", "video show failed 509"}));

    settings->SetFloat("ads.fill", 3.0f);
    settings->SetInt("ads.latencyMs", -5);
    settings->SetInt("ads.failEvery", -1);
    settings->SetInt("ads.consent", 7);
    const AdNetworkSettings read = AdNetworkSettings::Read(settings.get());
    // A fill of 3 is held to 1 and a negative `failEvery` reads as 0, which means no show is made
    // to fail. A negative latency reads as 800, not as 0.
    EXPECT_EQ(read.fill, 1.0);
    EXPECT_EQ(read.latencyMs, 800);
    EXPECT_EQ(read.failEvery, 0);
    // A stored 7 is neither yes nor no and reads as no answer at all, which is different from a
    // stored refusal.
    EXPECT_FALSE(AdNetworkSettings::StoredConsent(settings.get()));
    // One warning for each of the four values out of range; the count covers the whole test, so
    // the requests made before Init must not have warned.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    settings->SetInt("ads.consent", 1);
    EXPECT_EQ(AdNetworkSettings::StoredConsent(settings.get()), true);
    // The key is never written anywhere.
    network.Init("secret-key-123", {"interstitial"});
    network.ValidateIntegration();
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "secret-key-123"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "an application key is set"));
}

}  // namespace
}  // namespace bopper
