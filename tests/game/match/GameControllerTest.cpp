// The defeat screen's buttons: the rewarded retry and its fallbacks, and the home button's routine.
#include "match/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/tween/TweenManager.h"
#include "menus/DevTool.h"
#include "scenes/MatchAssets.h"
#include "services/AdsService.h"
#include "../../services/AdRig.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace bopper {
namespace {

constexpr int kFps = 64;

// A match flow alone on its scene, without a session: its start-up asks for the entry scene,
// which this build lacks, so the run is already ending; the buttons still answer.
struct DefeatButtons : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"defeat-screen"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope storedSettings{*settings};
    HeadlessPlatform platform{kFps};
    Engine engine{platform};
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    Resources resources;
    AdsService* ads = nullptr;
    SceneObject* home = nullptr;
    GameController* game = nullptr;

    void SetUp() override {
        SceneManager& scenes = engine.GetSceneManager();
        ads = &scenes.CreateObject("Services").AddComponent<AdsService>();
        resources.AddRoot(BOPPER_ASSETS);
        home = &scenes.CreateObject("NextTrackHome");
        home->SetActive(false);
        SceneObject& flow = scenes.CreateObject("MatchFlow");
        flow.SetActive(false);
        game = &flow.AddComponent<GameController>();
        game->match = &match;
        game->nextTrackHone = home;
        flow.SetActive(true);
        ASSERT_TRUE(engine.GetApplication().IsQuitRequested());
    }

    bool Tweening() const { return TweenManager::For(const_cast<Engine&>(engine))->IsTweening(home->GetTransform()); }
};

TEST_F(DefeatButtons, NextTrackRetriesAfterTheVideoAndOtherwiseShowsTheHomeButton) {
    // The whole path: the units in a container and our network, headless (a shown video plays to
    // its end by itself).
    test::AdRig rig(engine, resources, settings.get());
    ads->Init();
    engine.RunFrames(kFps);  // the first video has loaded
    enum class Outcome { Watched, Failed, Closed };
    for (Outcome outcome : {Outcome::Watched, Outcome::Failed, Outcome::Closed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        home->SetActive(false);
        log.Clear();
        if (outcome == Outcome::Failed) engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
        game->OnClickNextTrack();
        if (outcome == Outcome::Failed) engine.StepFrame();  // the network's answer comes in the next frame
        if (outcome == Outcome::Watched) {
            EXPECT_FALSE(home->IsActiveSelf()) << "hidden while the video may still come";
            engine.RunFrames(static_cast<int>(AdNetwork::kRewardedSeconds * kFps) + 4);
        }
        if (outcome == Outcome::Closed) {
            engine.StepFrame();
            EXPECT_FALSE(home->IsActiveSelf());
            ASSERT_NE(rig.network.Showing(), nullptr);
            rig.network.CloseShowing();
            engine.StepFrame();
        }
        // Watched, the video also closes: the retry's scene load takes the screen away at the end of the frame.
        if (outcome != Outcome::Watched) {
            EXPECT_TRUE(home->IsActiveSelf());
        }
        EXPECT_EQ(log.Contains(LogLevel::Log, "[GameController] | LoadScene | no scene GamePlay in this build; the run ends"),
                  outcome == Outcome::Watched);
        engine.GetApplication().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        engine.RunFrames(2 * kFps);  // the next video loads
    }
}

TEST_F(DefeatButtons, NextTrackWithoutAVideoBackEndOrInDebugNeverStrandsThePlayer) {
    // No back end: no callback will ever come, so the home button shows at once.
    game->OnClickNextTrack();
    EXPECT_TRUE(home->IsActiveSelf());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[GameController] | OnClickNextTrack"));

    // The developer flag: a retry without any video.
    home->SetActive(false);
    test::AdRig rig(engine, resources, settings.get());
    ads->Init();
    DevTool::SetIsDebug(true);
    game->OnClickNextTrack();
    DevTool::SetIsDebug(false);
    engine.RunFrames(kFps);
    EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 0);
    EXPECT_FALSE(home->IsActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[GameController] | LoadScene | no scene GamePlay in this build; the run ends"));
}

TEST_F(DefeatButtons, TheHomeButtonAppearsAfterThreeSecondsAndShakesUntilTheSceneIsLeft) {
    game->StartRoutine(game->ActiveBtnHomeOnNextTrackScreen());
    engine.RunFrames(3 * kFps - 1);
    EXPECT_FALSE(home->IsActiveSelf());
    engine.RunFrames(1);
    ASSERT_TRUE(home->IsActiveSelf());
    ASSERT_TRUE(Tweening());
    // Back and forth without end, around the button's own scale and never further than 0.1 from it.
    float furthest = 0;
    for (int i = 0; i < 10 * kFps; ++i) {
        engine.StepFrame();
        furthest = std::max(furthest, std::abs(home->GetTransform().localScale.x - 1.0f));
    }
    EXPECT_TRUE(Tweening());
    EXPECT_GT(furthest, 0.0f);
    EXPECT_LE(furthest, 0.1f + 1e-5f);

    // Leaving the scene ends the shake; a routine started again is stopped before it shows the button.
    game->OnClickHome();
    EXPECT_FALSE(Tweening());
    home->SetActive(false);
    game->StartRoutine(game->ActiveBtnHomeOnNextTrackScreen());
    engine.RunFrames(kFps);
    game->OnClickHome();
    engine.RunFrames(3 * kFps);
    EXPECT_FALSE(home->IsActiveSelf());
}

}  // namespace
}  // namespace bopper
