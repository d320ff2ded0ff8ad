// The match's screens as a player without a mouse meets them, on the headless platform: the
// defeat screen always offers its way home after 3 s and answers keys and a controller, the pause
// screen is worked with keys and a controller, losing the application's focus pauses the match
// (or only freezes it, with pauseOnFocusLoss off), and the focused button is drawn as focused.
#include "MatchWorld.h"
#include "ScreenInput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/GameController.h"
#include "match/KeyInputAsset.h"
#include "menus/DevTool.h"
#include "scenes/PlaceholderAd.h"
#include "scenes/PlaceholderAdPresenter.h"
#include "services/AdsService.h"
#include "stage/AudioController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

// 1/64 s is exact in single precision, so song times add up exactly.
constexpr int kFps = 64;

struct ScreensRun : test::MatchWorld {
    Lifetime watching;
    std::vector<GameState> states;
    std::vector<InputResult> judged;
    int loads = 0;
    ScreenInput hands{platform, engine};

    explicit ScreensRun(const char* chart, double musicSeconds, bool generatedContent = false)
        : MatchWorld({.folder = "match-screens", .fps = kFps, .generatedContent = generatedContent}, {"song"}) {
        const auto text = Resources::ReadFile(std::filesystem::path(BOPPER_FIXTURES) / "matches" / chart);
        if (text) ImportChart("song", *text, musicSeconds);
        match.gameState->onChange->AddListener(Delegate<void()>::FromCallable(
            this, &states, [this] { states.push_back(match.gameState->Current()); }, watching.Token()));
        match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(
            this, &judged, [this] { judged.push_back(match.noteInputAccuracy->data); }, watching.Token()));
        engine.GetSceneManager().sceneLoaded.Add(
            Delegate<void(Scene&)>::FromCallable(this, &loads, [this](Scene&) { ++loads; }, watching.Token()));
    }

    bool RunUntil(const std::function<bool()>& done, int limit = 60 * kFps) {
        for (int i = 0; i < limit && !done(); ++i) engine.StepFrame();
        return done();
    }
    bool RunUntilState(GameState s) {
        return RunUntil([&] { return match.gameState->Current() == s; });
    }
    bool RunUntilSongTime(float t) {
        return RunUntil([&] {
            const GameState s = match.gameState->Current();
            return (s == GameState::Start || s == GameState::Resume) && match.songTime() >= t;
        });
    }

    void Press(Key key) { hands.Press(key); }
    void Press(ControllerButton button) { hands.Press(button); }
    void Click(const Button& button) { hands.Click(button.GetSceneObject()); }

    GameController& Game() { return *GameController::Instance; }
    FocusScope& Focus(SceneObject& screen) { return *screen.GetComponent<FocusScope>(); }
    std::string Focused(SceneObject& screen) {
        const Component* focused = Focus(screen).Focused();
        return focused ? focused->GetSceneObject().Name() : "none";
    }
    Button& Named(SceneObject& screen, const char* name) { return *screen.FindChild(name)->GetComponent<Button>(); }
    AudioSource& Music() { return *engine.GetSceneManager().FindObjectOfType<AudioController>()->music; }
    bool Ended() {
        return engine.GetApplication().IsQuitRequested() &&
               log.Contains(LogLevel::Log, "[GameController] | LoadScene | no scene Entry in this build; the run ends");
    }
};

TEST(MatchScreens, TheDefeatScreenShowsItsWayHomeAfterThreeSecondsAndAnswersKeysAndAController) {
    struct Way {
        const char* what;
        std::function<void(ScreensRun&)> down, submit, cancel;
    };
    const Way ways[] = {
        {"keyboard", [](ScreensRun& r) { r.Press(Key::Down); }, [](ScreensRun& r) { r.Press(Key::Enter); },
         [](ScreensRun& r) { r.Press(Key::Escape); }},
        {"controller", [](ScreensRun& r) { r.Press(ControllerButton::DPadDown); },
         [](ScreensRun& r) { r.Press(ControllerButton::A); }, [](ScreensRun& r) { r.Press(ControllerButton::B); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ScreensRun run("lose_normal.json", 6.0);
        // No video is ever found: the request waits 5 s for one.
        run.settings->SetFloat("ads.fill", 0.0f);
        run.Start();
        // Nobody presses anything: the notes pass and the health runs out.
        ASSERT_TRUE(run.RunUntilState(GameState::Die));
        const std::int64_t diedAt = run.engine.GetTime().frameCount;
        run.engine.StepFrame();
        SceneObject& dead = *run.Game().deadScreen;
        SceneObject& home = *run.Game().nextTrackHone;
        ASSERT_TRUE(dead.IsActiveSelf());
        EXPECT_FALSE(home.IsActiveSelf());
        EXPECT_EQ(run.Focused(dead), "NextTrack");

        // Before the home button shows, the cancel key has nothing to press.
        way.cancel(run);
        EXPECT_FALSE(run.engine.GetApplication().IsQuitRequested());
        // Next track asks for a rewarded video; a second press while it waits asks nothing more.
        way.submit(run);
        EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 1);
        way.submit(run);
        EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 1);
        EXPECT_EQ(run.loads, 1);

        // The home button shows 3 s (192 frames) after the defeat, whatever the ads do.
        run.engine.RunFrames(static_cast<int>(diedAt + 3 * kFps - 1 - run.engine.GetTime().frameCount));
        EXPECT_FALSE(home.IsActiveSelf());
        run.engine.StepFrame();
        EXPECT_TRUE(home.IsActiveSelf());
        EXPECT_TRUE(run.engine.GetTweens().IsTweening(home.GetTransform()));  // and pulses

        way.down(run);
        EXPECT_EQ(run.Focused(dead), "NextTrackHome");
        way.cancel(run);
        EXPECT_TRUE(run.Ended());
    }
}

TEST(MatchScreens, ARewardedVideoThatIsNeverFoundFailsAfterFiveSecondsAndShowsTheWayHome) {
    ScreensRun run("lose_normal.json", 6.0);
    run.settings->SetFloat("ads.fill", 0.0f);
    run.Start();
    ASSERT_TRUE(run.RunUntilState(GameState::Die));
    run.engine.StepFrame();
    // Without the defeat screen's own timer, only the rewarded request's answer shows the button.
    run.Game().StopAllRoutines();
    run.Game().OnClickNextTrack();
    run.engine.RunFrames(5 * kFps - 8);
    EXPECT_FALSE(run.Game().nextTrackHone->IsActiveSelf());
    run.engine.RunFrames(16);
    EXPECT_TRUE(run.Game().nextTrackHone->IsActiveSelf());
    EXPECT_TRUE(run.log.Contains(LogLevel::Error, "VideoAdShowFailedEvent Timeout"));
}

// Our placeholder advertisement answers the defeat screen's rewarded request as a video would:
// watched to the end (however long the player looks at it) it buys the retry; left early with the
// back key it shows the way home.
TEST(MatchScreens, ThePlaceholderAdvertisementBuysTheRetryOnlyWhenWatched) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "left early");
        ScreensRun run("lose_normal.json", 6.0);
        PlaceholderAdPresenter placeholder{run.engine.GetSceneManager(), run.store};
        run.ads->network.SetPresenter(&placeholder);
        run.Start();
        ASSERT_TRUE(run.RunUntilState(GameState::Die));
        run.engine.StepFrame();
        run.Game().StopAllRoutines();  // the home button shows only through the advertisement
        run.Game().OnClickNextTrack();
        ASSERT_NE(placeholder.Showing(), nullptr);
        const int loads = run.loads;
        if (watched) {
            run.engine.RunFrames(20 * kFps);
            EXPECT_EQ(run.loads, loads);
            run.Press(ControllerButton::A);  // the close button has the focus once it shows
            EXPECT_EQ(run.loads, loads + 1);
            EXPECT_FALSE(run.Game().nextTrackHone && run.Game().nextTrackHone->IsActiveSelf());
        } else {
            run.engine.RunFrames(2 * kFps);
            run.Press(Key::Escape);
            EXPECT_EQ(run.loads, loads);
            EXPECT_TRUE(run.Game().nextTrackHone->IsActiveSelf());
        }
        EXPECT_EQ(placeholder.Showing(), nullptr);
        run.ads->network.SetPresenter(nullptr);
    }
}

// The interstitial offered at a defeat comes up over the defeat screen, which opens under it: the
// keys are the advertisement's until it is closed, then the defeat screen's.
TEST(MatchScreens, AnInterstitialAtADefeatKeepsTheKeysUntilItIsClosed) {
    ScreensRun run("lose_normal.json", 6.0);
    PlaceholderAdPresenter placeholder{run.engine.GetSceneManager(), run.store};
    run.ads->network.SetPresenter(&placeholder);
    run.Start();
    GameController::AdsTimeCounter = 100.0f;
    ASSERT_TRUE(run.RunUntilState(GameState::Die));
    run.engine.StepFrame();
    ASSERT_NE(placeholder.Showing(), nullptr);
    EXPECT_EQ(placeholder.Showing()->AdKind(), PlaceholderAd::Kind::Interstitial);
    SceneObject& dead = *run.Game().deadScreen;
    ASSERT_TRUE(dead.IsActiveSelf());
    EXPECT_EQ(run.engine.GetTime().timeScale, 0.0);
    run.Press(Key::Enter);
    EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 0);
    run.engine.RunFrames(static_cast<int>(PlaceholderAd::kInterstitialSeconds * kFps) + 2);
    run.Press(Key::Enter);  // Close has the focus
    EXPECT_EQ(placeholder.Showing(), nullptr);
    EXPECT_EQ(GameController::AdsTimeCounter, 0.0f);
    EXPECT_EQ(run.engine.GetTime().timeScale, 1.0);
    EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 0);
    run.engine.StepFrame();
    EXPECT_EQ(run.Focused(dead), "NextTrack");
    run.Press(Key::Enter);
    EXPECT_EQ(test::AdRig::Count("videoads_show_ready"), 1);
    run.ads->network.SetPresenter(nullptr);
}

TEST(MatchScreens, ThePauseScreenIsWorkedWithKeysAndAControllerAndRemembersItsFocus) {
    ScreensRun run("short_normal.json", 4.0);
    DevTool::OverrideAutoPlayForThisRun(true);
    run.Start();
    ASSERT_TRUE(run.RunUntilSongTime(0.125f));
    SceneObject& pause = *run.Game()._pauseScreen;

    // Escape pauses; letting it go does not press the Resume it finds focused.
    run.Press(Key::Escape);
    ASSERT_EQ(run.match.gameState->Current(), GameState::Pause);
    EXPECT_TRUE(pause.IsActiveSelf());
    EXPECT_EQ(run.Focused(pause), "Resume");
    const float pausedAt = run.match.songTime();
    run.Press(Key::Down);
    EXPECT_EQ(run.Focused(pause), "Retry");
    run.Press(Key::Down);
    run.Press(Key::Down);  // Home is the last one down
    EXPECT_EQ(run.Focused(pause), "Home");
    run.Press(Key::Up);
    run.Press(Key::Up);
    EXPECT_EQ(run.Focused(pause), "Resume");
    EXPECT_EQ(run.match.songTime(), pausedAt) << "moving the focus moves no time";
    run.Press(Key::Enter);
    EXPECT_EQ(run.match.gameState->Current(), GameState::Resume);
    EXPECT_FALSE(pause.IsActiveSelf());
    EXPECT_TRUE(run.Music().isPlaying());
    const float resumedAt = run.match.songTime();
    run.engine.RunFrames(4);
    EXPECT_EQ(run.match.songTime(), resumedAt + 4.0f / kFps);

    // A controller: Start pauses, the d-pad moves, B (the cancel button: Resume) resumes.
    run.Press(ControllerButton::Start);
    ASSERT_EQ(run.match.gameState->Current(), GameState::Pause);
    run.Press(ControllerButton::DPadDown);
    EXPECT_EQ(run.Focused(pause), "Retry");
    run.Press(ControllerButton::B);
    EXPECT_EQ(run.match.gameState->Current(), GameState::Resume);
    // Shown again, the screen still has its focus on Retry; A on Resume resumes and presses no
    // lane (A is also a lane button).
    run.Press(Key::Escape);
    EXPECT_EQ(run.Focused(pause), "Retry");
    run.Press(ControllerButton::DPadUp);
    run.Press(ControllerButton::A);
    EXPECT_EQ(run.match.gameState->Current(), GameState::Resume);
    EXPECT_FALSE(run.match.AnyKeyIsDown());
    EXPECT_EQ(std::count(run.judged.begin(), run.judged.end(), InputResult::Miss), 0);
    // Escape on the pause screen resumes at once, once.
    run.Press(Key::Escape);
    run.Press(Key::Escape);
    const std::vector<GameState> expected = {GameState::ParseSongNoteSuccess, GameState::Ready, GameState::Start,
                                             GameState::Pause, GameState::Resume, GameState::Pause, GameState::Resume,
                                             GameState::Pause, GameState::Resume, GameState::Pause, GameState::Resume};
    EXPECT_EQ(run.states, expected);

    // Enter on Retry plays the song again.
    run.Press(Key::Escape);
    run.Press(Key::Down);
    run.Press(Key::Enter);
    EXPECT_EQ(run.loads, 2);
    EXPECT_TRUE(run.RunUntilState(GameState::Start));
}

TEST(MatchScreens, LosingTheFocusPausesTheMatchOrWithTheSettingOffOnlyFreezesIt) {
    for (bool pauseOnFocusLoss : {true, false}) {
        SCOPED_TRACE(pauseOnFocusLoss ? "pauseOnFocusLoss on (the default)" : "pauseOnFocusLoss off");
        ScreensRun run("short_normal.json", 4.0);
        if (!pauseOnFocusLoss) run.global->GlobalData().SetPauseOnFocusLoss(false);
        DevTool::OverrideAutoPlayForThisRun(true);
        run.Start();
        ASSERT_TRUE(run.RunUntilSongTime(0.25f));
        SceneObject& pause = *run.Game()._pauseScreen;
        Time& time = run.engine.GetTime();

        run.platform.QueueFocus(false);
        run.engine.StepFrame();
        const float awayAt = run.match.songTime();
        run.engine.RunFrames(30);
        EXPECT_EQ(run.match.songTime(), awayAt) << "the song is frozen while the focus is away";
        EXPECT_FALSE(run.Music().isPlaying());
        EXPECT_EQ(time.timeScale, 0.0);
        EXPECT_EQ(run.match.gameState->Current(), pauseOnFocusLoss ? GameState::Pause : GameState::Start);
        EXPECT_EQ(pause.IsActiveSelf(), pauseOnFocusLoss);

        run.platform.QueueFocus(true);
        run.engine.StepFrame();
        EXPECT_EQ(time.timeScale, 1.0);
        if (pauseOnFocusLoss) {
            // Back on the pause screen: nothing plays until the player resumes.
            run.engine.RunFrames(30);
            EXPECT_EQ(run.match.songTime(), awayAt);
            EXPECT_FALSE(run.Music().isPlaying());
            EXPECT_TRUE(pause.IsActiveSelf());
            run.Press(Key::Enter);
            EXPECT_EQ(run.match.gameState->Current(), GameState::Resume);
        }
        EXPECT_TRUE(run.Music().isPlaying());
        const float backAt = run.match.songTime();
        run.engine.RunFrames(4);
        EXPECT_EQ(run.match.songTime(), backAt + 4.0f / kFps);
        ASSERT_TRUE(run.RunUntilState(GameState::SongEnd));
    }
}

TEST(MatchScreens, TheFocusedButtonIsDrawnWithARingRoundIt) {
    constexpr int kWidth = 1280, kHeight = 720;
    ScreensRun run("lose_normal.json", 6.0, /*generatedContent=*/true);
    OffscreenTarget target{kWidth, kHeight};
    SdlRenderBackend backend{target.Renderer(), run.resources};
    RenderList list;
    run.Start();
    ASSERT_TRUE(run.RunUntilState(GameState::Die));
    run.engine.RunFrames(3 * kFps + 1);  // the home button is out
    SceneObject& dead = *run.Game().deadScreen;
    const Image& ring = *dead.FindChild("Focus")->GetComponent<Image>();

    for (const char* focused : {"NextTrack", "NextTrackHome"}) {
        SCOPED_TRACE(focused);
        if (std::string(focused) == "NextTrackHome") run.Press(Key::Down);
        ASSERT_EQ(run.Focused(dead), focused);
        list.Build(run.engine, kWidth, kHeight);
        backend.Draw(list);
        const DrawCommand* drawnRing = list.Find(ring);
        const DrawCommand* drawnButton = list.Find(*dead.FindChild(focused)->GetComponent<Image>());
        ASSERT_TRUE(drawnRing && drawnButton);
        ASSERT_NE(drawnRing->sprite, nullptr);
        EXPECT_EQ(drawnRing->sprite->Name(), "Button/Focus");
        // The ring reaches 20 canvas units (13⅓ pixels at 720 lines) beyond the button all round,
        // pulsing with the home button (by up to a tenth).
        const Rect r = drawnRing->Bounds(), b = drawnButton->Bounds();
        EXPECT_NEAR(r.Center().x, b.Center().x, 0.5f);
        EXPECT_NEAR(r.Center().y, b.Center().y, 0.5f);
        EXPECT_NEAR(r.width - b.width, 26.67f, 3.0f);
        EXPECT_NEAR(r.height - b.height, 26.67f, 3.0f);
        // What the player sees left of the button: the ring's gold, not the dark defeat screen.
        const auto pixel = target.PixelAt(static_cast<int>(r.x + 12.0f), static_cast<int>(r.y + r.height * 0.5f));
        EXPECT_GT(pixel.r, 200);
        EXPECT_GT(pixel.g, 140);
        EXPECT_LT(pixel.b, 160);
        // And only round the focused one.
        const char* other = std::string(focused) == "NextTrack" ? "NextTrackHome" : "NextTrack";
        const DrawCommand* otherButton = list.Find(*dead.FindChild(other)->GetComponent<Image>());
        ASSERT_NE(otherButton, nullptr);
        const auto beside = target.PixelAt(static_cast<int>(otherButton->Bounds().x - 1.0f),
                                           static_cast<int>(otherButton->Bounds().Center().y));
        EXPECT_FALSE(beside.r > 200 && beside.g > 140 && beside.b < 160);
    }
}

}  // namespace
}  // namespace bopper
