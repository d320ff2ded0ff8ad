// Advertisement requests: without a back end they return at once and run no callback;
// with a sink the request reaches it and its callbacks wait for the ad; a rewarded request
// that the sink never answers counts as failed after ten seconds of game time.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "services/AdsService.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

struct AdsServiceTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    AdsService& ads = engine.GetSceneManager().CreateObject("Services").AddComponent<AdsService>();
    int calls = 0;
    AdsCallback Count() {
        return [this] { ++calls; };
    }
};

TEST_F(AdsServiceTest, IsTheSingleInstanceAndOutlivesSceneLoads) {
    engine.GetSceneManager().RegisterScene("GamePlay", [](Scene&) {});
    engine.GetSceneManager().LoadScene("GamePlay");
    engine.StepFrame();
    EXPECT_EQ(AdsService::Instance(), &ads);
}

TEST_F(AdsServiceTest, WithoutABackEndNoCallbackEverRuns) {
    ads.Init();
    ads.ShowInterstitial(Count(), Count(), FireEventAdsData{.SongName = "Tutorial_easy"});
    ads.ShowRewardVideo(Count(), Count(), Count());
    ads.ShowInterstitial();  // every argument may be empty
    engine.RunFrames(300);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bootstrap.GetService<IInterstitialAds>() == null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IVideoAds service is not available"));
}

TEST_F(AdsServiceTest, BannersWithoutABackEndOnlyReport) {
    ads.LoadBannerAds();
    ads.HideBanner();
    ads.ShowBanner();
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Banner] Bootstrap.GetService<IBannerAds>() == null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bootstrap.GetService<IBannerAds>() == null"));
}

TEST_F(AdsServiceTest, ASinkGetsTheRequestAndRunsItsCallbacksOnlyWhenTheAdEnds) {
    AdsRequestRecorder recorder;
    ads.SetSink(&recorder);
    ads.Init();
    ads.ShowInterstitial(Count(), {}, FireEventAdsData{.SongName = "Tutorial_easy"});
    ads.ShowRewardVideo(Count(), Count(), {});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    ASSERT_EQ(recorder.interstitials.size(), 1u);
    const InterstitialRequest& shown = recorder.interstitials[0];
    EXPECT_EQ(shown.fireEventData.SongName, "Tutorial_easy");
    EXPECT_TRUE(shown.fireEventData.Connection.empty());
    EXPECT_FALSE(shown.failCallback);
    shown.successCallback();  // the ad closed
    EXPECT_EQ(calls, 1);

    ASSERT_EQ(recorder.rewardVideos.size(), 1u);
    // The sink may report a close the caller does not listen to; it only ends the wait.
    const RewardVideoRequest& video = recorder.rewardVideos[0];
    ASSERT_TRUE(video.onWatched && video.onFailed && video.onClosed);
    video.onClosed();
    EXPECT_EQ(calls, 1);
    video.onWatched();
    EXPECT_EQ(calls, 2);
    engine.RunFrames(20 * 60);
    EXPECT_EQ(calls, 2);
    ads.SetSink(nullptr);
}

TEST_F(AdsServiceTest, ARewardedRequestLeftWithoutAnAnswerForTenSecondsCountsAsFailed) {
    AdsRequestRecorder recorder;
    ads.SetSink(&recorder);
    int watched = 0, failed = 0, closed = 0;
    ads.ShowRewardVideo([&] { ++watched; }, [&] { ++failed; }, [&] { ++closed; });
    // The engine runs at 60 frames per second on its virtual clock: frame 600 is 10 s later.
    engine.RunFrames(599);
    EXPECT_EQ(failed, 0);
    engine.StepFrame();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[AdsService] | ShowRewardVideo | no answer within 10 s; the rewarded video counts as failed"));
    // The ad answering after all changes nothing.
    recorder.rewardVideos[0].onWatched();
    recorder.rewardVideos[0].onClosed();
    engine.RunFrames(700);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[AdsService] | ShowRewardVideo | an answer came after the request had timed out; ignored"));

    // An answer in time ends the wait: nothing fails later.
    ads.ShowRewardVideo([&] { ++watched; }, [&] { ++failed; }, [&] { ++closed; });
    engine.RunFrames(599);
    recorder.rewardVideos[1].onFailed();
    engine.RunFrames(700);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(watched, 0);
    ads.SetSink(nullptr);
}

// A video that opened is being watched: however long the player takes, the reward still counts.
TEST_F(AdsServiceTest, AnOpenedVideoIsNotCutShortByTheAnswerTimeLimit) {
    AdsRequestRecorder recorder;
    ads.SetSink(&recorder);
    int watched = 0, failed = 0, closed = 0;
    ads.ShowRewardVideo([&] { ++watched; }, [&] { ++failed; }, [&] { ++closed; });
    engine.RunFrames(30);
    ASSERT_TRUE(recorder.rewardVideos[0].onOpened);
    recorder.rewardVideos[0].onOpened();
    engine.RunFrames(20 * 60);
    EXPECT_EQ(failed, 0);
    recorder.rewardVideos[0].onWatched();
    recorder.rewardVideos[0].onClosed();
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failed, 0);

    // Opened only after the time limit: too late, the request has already failed.
    ads.ShowRewardVideo([&] { ++watched; }, [&] { ++failed; }, [&] { ++closed; });
    engine.RunFrames(11 * 60);
    EXPECT_EQ(failed, 1);
    recorder.rewardVideos[1].onOpened();
    recorder.rewardVideos[1].onWatched();
    EXPECT_EQ(watched, 1);
    ads.SetSink(nullptr);
}

}  // namespace
}  // namespace bopper
