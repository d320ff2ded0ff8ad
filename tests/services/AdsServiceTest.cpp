// Advertisement requests over the whole path on the headless platform — AdsService, the SDK's ad
// units in a real container, our ad network on the virtual clock: rewarded videos watched, closed
// early, not filled, failing and without network; interstitials shown and closed, failing, not
// ready (and the re-check 3 s later); the loading panel; the analytics context; and without the
// units, the errors and no callback at all.
#include "AdRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "sdk/adunits/IInterstitialAds.h"
#include "services/AdsService.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace bopper {
namespace {

using Corvane::QuorumSDK::Core::AdsContext;
using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::AdUnits::IInterstitialAds;
using test::AdRig;

// Drives advertisement requests from AdsService through the SDK's ad units to the ad network and
// back to the caller's callbacks, on virtual frames. A test typically calls Start to store the
// network's behaviour and build the container, lets Seconds pass so the first ads load, makes a
// request, then reads `calls`, the loading panel, the time scale, the log and the recorded event
// names. Tests that skip Start run the service without ad units. Seconds turns time into frames at
// this rate, so it holds only while one engine frame lasts 1/60 s.
constexpr int kFps = 60;

// The order of the members matters: `settings` comes before `bound`, which refers to it, and
// `settings` and `resources` before `rig`, which needs both for its whole life. `rig` is optional
// so that a test can run the service with no container.
struct AdsServiceTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"ads-service"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    Engine engine;
    AdsService& ads = engine.GetSceneManager().CreateObject("Services").AddComponent<AdsService>();
    std::optional<AdRig> rig;
    std::vector<std::string> calls;

    // The path with the network's behaviour; the container starts its services one frame later.
    void Start(float fill = 1.0f, int latencyMs = 800, int failEvery = 0) {
        // The values are stored before the rig gives the network this store. The default latency
        // of 800 ms is why tests wait `Seconds(1.0)` for a first ad; with a `failEvery` of 1 the
        // first ad shown already fails to come up.
        settings->SetFloat("ads.fill", fill);
        settings->SetInt("ads.latencyMs", latencyMs);
        settings->SetInt("ads.failEvery", failEvery);
        resources.AddRoot(BOPPER_ASSETS);
        rig.emplace(engine, resources, settings.get());
        ads.Init();
        engine.StepFrame();
    }
    AdsCallback Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Rounded, not truncated: a product such as 4.9 * 60 may fall just under 294 and would lose a
    // frame.
    void Seconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * kFps))); }
    bool Loading() const { return ads.instanceLoading && ads.instanceLoading->IsActiveSelf(); }
    AdsContext& Context() const { return *Bootstrap::GetService<AdsContext>(); }
    double TimeScale() const { return const_cast<Engine&>(engine).GetTime().timeScale; }
    bool SoundPaused() { return engine.GetAudio().IsPaused(); }
};

TEST_F(AdsServiceTest, IsTheSingleInstanceAndOutlivesSceneLoads) {
    engine.GetSceneManager().RegisterScene("GamePlay", [](Scene&) {});
    engine.GetSceneManager().LoadScene("GamePlay");
    engine.StepFrame();
    EXPECT_EQ(AdsService::Instance(), &ads);
}

TEST_F(AdsServiceTest, WithoutTheAdUnitsTheErrorsAreLoggedAndNoCallbackEverRuns) {
    ads.Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "IInterstitialAds service is not available: Bootstrap.GetService<IInterstitialAds>() == null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IVideoAds service is not available"));
    ads.ShowInterstitial(Note("success"), Note("fail"), FireEventAdsData{.SongName = "Tutorial_easy"});
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"));
    ads.ShowInterstitial();  // every argument may be empty
    // 20 s outlasts both the 3 s interstitial re-check and the 5 s video wait, so a late callback
    // would be caught too.
    engine.RunFrames(20 * kFps);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ads.CanShowRewardVideo());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bootstrap.GetService<IInterstitialAds>() == null"));
    // The loading panel is made, and not shown for a request nobody can answer.
    ASSERT_NE(ads.instanceLoading, nullptr);
    EXPECT_EQ(ads.instanceLoading->Name(), "rewarded_loading");
    EXPECT_EQ(ads.instanceLoading->Parent(), &ads.GetSceneObject());
    EXPECT_FALSE(Loading());
}

TEST_F(AdsServiceTest, BannersWithoutTheBannerUnitOnlyReport) {
    ads.LoadBannerAds();
    ads.HideBanner();
    ads.ShowBanner();
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Banner] Bootstrap.GetService<IBannerAds>() == null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bootstrap.GetService<IBannerAds>() == null"));
}

TEST_F(AdsServiceTest, InitFillsTheContextAndAsksForAFirstInterstitial) {
    // Set before Start, because Init, called there, puts the network state into the context.
    engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
    Start();
    EXPECT_EQ(Context().Connection, "offline");
    EXPECT_EQ(Context().Location, "loading");
    EXPECT_EQ(AdRig::Count("fullads_request"), 1);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "service is not available"));
    // Only one frame has passed and a load takes 800 ms, so true does not mean that a video is
    // ready; without the units the answer is false.
    EXPECT_TRUE(ads.CanShowRewardVideo());
}

TEST_F(AdsServiceTest, AWatchedVideoRewardsThenClosesWithTheGamePausedMeanwhile) {
    Start();
    Seconds(1.0);  // the first video has loaded
    // Half speed rather than 1 shows that closing restores the scale from before the ad and does
    // not just reset it.
    engine.GetTime().timeScale = 0.5;
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"), FireEventAdsData{.SongName = "Encore"});
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Context().SongName, "Encore");
    engine.StepFrame();
    // Open: time and sound stand still until it closes.
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_TRUE(SoundPaused());
    EXPECT_TRUE(calls.empty());
    // The ad runs to its end although the time scale is 0, so its length must not be measured in
    // scaled game time. The extra 0.1 s is six frames of margin.
    Seconds(AdNetwork::kRewardedSeconds + 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"watched", "closed"}));
    EXPECT_FALSE(Loading());
    EXPECT_EQ(TimeScale(), 0.5);
    EXPECT_FALSE(SoundPaused());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "VideoAdRewardedEvent: placement DefaultRewardedVideo, reward Reward amount 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "VideoAdsClosedEvent"));
    EXPECT_EQ(AdRig::Count("videoads_show_ready"), 1);
    EXPECT_EQ(AdRig::Count("videoads_show"), 1);
    EXPECT_EQ(AdRig::Count("videoads_finish"), 1);
    // The callbacks ran once: a later video of another request calls only its own.
    Seconds(1.0);
    ads.ShowRewardVideo({}, {}, Note("closed again"));
    Seconds(AdNetwork::kRewardedSeconds + 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"watched", "closed", "closed again"}));
}

TEST_F(AdsServiceTest, AVideoClosedEarlyOnlyCloses) {
    Start();
    Seconds(1.0);
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"));
    // Must stay below kRewardedSeconds, or the video would end by itself and earn the reward.
    Seconds(2.0);
    ASSERT_NE(rig->network.Showing(), nullptr);
    rig->network.CloseShowing();
    engine.StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(Loading());
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_EQ(AdRig::Count("videoads_finish"), 0);
}

// No ad found: the unit waits 5 s of game time, then the request fails with "Timeout".
TEST_F(AdsServiceTest, AVideoThatIsNeverFilledFailsAfterFiveSecondsAndHidesThePanel) {
    Start(0.0f);
    Seconds(1.0);
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"));
    // 294 frames here and 12 more below put the checks at 4.9 s and 5.1 s, on either side of the 5
    // s wait, without depending on the exact frame in which it ends.
    Seconds(4.9);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Loading());
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VideoAdShowFailedEvent Timeout"));
    EXPECT_EQ(AdRig::Count("videoads_show_notready"), 1);
}

TEST_F(AdsServiceTest, AVideoWithoutNetworkFailsAtOnceWithNotReachable) {
    Start(0.0f);
    engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
    // No frame is stepped before the checks: with no video to show and no network, the fail
    // callback runs inside the call instead of after the 5 s wait.
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"));
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VideoAdShowFailedEvent NotReachable"));
}

TEST_F(AdsServiceTest, AVideoThatFailsToComeUpFailsAndLeavesTheGameRunning) {
    // Ads are filled and load as usual here; the failure comes only when one is shown, and must
    // not leave the game paused.
    Start(1.0f, 800, 1);
    Seconds(1.0);
    ads.ShowRewardVideo(Note("watched"), Note("failed"), Note("closed"));
    engine.StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(Loading());
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VideoAdShowFailedEvent The ad did not come up"));
    EXPECT_EQ(AdRig::Count("videoads_show_failed"), 1);
}

TEST_F(AdsServiceTest, AShownInterstitialClosesIntoTheSuccessCallbackAndAFreshOneIsAskedFor) {
    Start();
    Seconds(1.0);
    ASSERT_TRUE(Bootstrap::GetService<IInterstitialAds>()->IsInterstitialReady());
    // Planted so that the empty value below proves the clearing; `Location` already holds
    // `loading` from Init.
    Context().Connection = "online";
    ads.ShowInterstitial(Note("success"), Note("fail"), FireEventAdsData{.SongName = "Encore_normal"});
    // Only the song was named: the other fields of the context are cleared.
    EXPECT_EQ(Context().SongName, "Encore_normal");
    EXPECT_EQ(Context().Connection, "");
    EXPECT_EQ(Context().Location, "");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] Bootstrap.GetService<IInterstitialAds>().ShowInterstitial()"));
    engine.StepFrame();
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] Ad Show Successed"));
    Seconds(AdNetwork::kInterstitialSeconds + 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"success"}));
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Interstitial] Ad Closed"));
    // 3 s after the close a new one is asked for.
    EXPECT_EQ(AdRig::Count("fullads_request"), 1);
    // The close came about 0.1 s before this wait, so the check falls near 2.9 s, still under the
    // 3 s; the next 0.3 s bring it to about 3.2 s.
    Seconds(2.8);
    EXPECT_EQ(AdRig::Count("fullads_request"), 1);
    Seconds(0.3);
    EXPECT_EQ(AdRig::Count("fullads_request"), 2);
    Seconds(1.0);
    EXPECT_TRUE(Bootstrap::GetService<IInterstitialAds>()->IsInterstitialReady());
}

TEST_F(AdsServiceTest, TwoClosedInterstitialsBothCallTheStoredSuccessCallback) {
    Start();
    Seconds(1.0);
    ads.ShowInterstitial(Note("success"));
    Seconds(AdNetwork::kInterstitialSeconds + 0.1);
    // The re-check asks for a new ad, and the added second covers its 800 ms load.
    Seconds(AdsService::kInterstitialRecheckSeconds + 1.0);
    // Shown by the unit itself: the service's stored callback hears its close too.
    IInterstitialAds& unit = *Bootstrap::GetService<IInterstitialAds>();
    ASSERT_TRUE(unit.IsInterstitialReady());
    unit.ShowInterstitial();
    Seconds(AdNetwork::kInterstitialSeconds + 0.1);
    // Unlike a video's callbacks, which run once, the interstitial's success callback stays stored
    // after a close and runs again for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"success", "success"}));
}

TEST_F(AdsServiceTest, AnInterstitialNotReadyReturnsAtOnceAndIsAskedForAgainThreeSecondsLater) {
    Start(0.0f);
    Seconds(1.0);  // the first load found nothing
    ads.ShowInterstitial(Note("success"), Note("fail"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bootstrap.GetService<IInterstitialAds>() is not ready !!"));
    EXPECT_EQ(AdRig::Count("fullads_request"), 1);
    Seconds(2.9);
    EXPECT_EQ(AdRig::Count("fullads_request"), 1);
    Seconds(0.2);
    EXPECT_EQ(AdRig::Count("fullads_request"), 2);
    Seconds(20.0);
    // Not even the fail callback has run: an ad that is not ready is only logged, so a caller must
    // not wait for an answer.
    EXPECT_TRUE(calls.empty());
    // A second request meanwhile restarts the wait: one re-check, not two.
    ads.ShowInterstitial();
    // The second request comes 1 s into the wait and moves the re-check from 3 s to 4 s. At 4.1 s
    // one more request is recorded, 3 in all; two separate waits would give 4. The total also
    // shows that the 20 s before added none, so a re-check that finds no ad does not repeat
    // itself.
    Seconds(1.0);
    ads.ShowInterstitial();
    Seconds(3.1);
    EXPECT_EQ(AdRig::Count("fullads_request"), 3);
}

TEST_F(AdsServiceTest, AnInterstitialThatFailsToShowCallsTheFailCallbackOnceAndIsAskedForAgain) {
    Start(1.0f, 800, 1);
    Seconds(1.0);
    ads.ShowInterstitial(Note("success"), Note("fail"));
    engine.StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Interstitial] Ad Show Failed.\nError: The ad did not come up"));
    EXPECT_EQ(AdRig::Count("fullads_show_failed"), 1);
    EXPECT_EQ(TimeScale(), 1.0);
    // Counted from the failure, this passes the same 3 s wait as after a close; the first of the
    // two requests was Init's.
    Seconds(3.1);
    EXPECT_EQ(AdRig::Count("fullads_request"), 2);
}

}  // namespace
}  // namespace bopper
