// LaneKeyInput on the headless platform, through whole engine frames: a scripted key presses its
// lane in the events phase of that frame; a key and the d-pad on one lane press it once; repeats,
// focus loss and disabling; stored bindings; pausing and resuming from Escape, Back and Start.
#include "match/LaneKeyInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "match/GameController.h"
#include "scenes/MatchAssets.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Records, in its Update, whether lane 0 is down: Update runs after the events phase.
struct LaneProbe : Component {
    MatchDataAsset* match = nullptr;
    std::vector<bool> seen;
    void Update() override { seen.push_back(match->keyInputs[0]->isDown()); }
};

struct LaneKeyInputTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"lane-keys"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope stored{*settings};
    // The shared assets outlive the scene, as in the game: the component lets go of the lanes as it goes.
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    HeadlessPlatform platform;
    Engine engine{platform};
    LaneKeyInput* keys = nullptr;

    // Reads the bindings stored by then.
    LaneKeyInput& Create() {
        keys = &engine.GetSceneManager().CreateObject("LaneKeys").AddComponent<LaneKeyInput>();
        keys->match = &match;
        return *keys;
    }
    bool Down(int lane) const { return match.keyInputs[lane]->isDown(); }
    bool AnyDown() const {
        for (int lane = 0; lane < 4; ++lane)
            if (Down(lane)) return true;
        return false;
    }
    // A lane key pressed while down or released while up warns: none may.
    int Warnings() const { return log.Count(LogLevel::Warning); }
};

TEST_F(LaneKeyInputTest, AKeyPressesItsLaneInTheFrameItCameIn) {
    Create();
    auto& probe = engine.GetSceneManager().CreateObject("Probe").AddComponent<LaneProbe>();
    probe.match = &match;
    engine.StepFrame();
    platform.QueueKey(Key::D, true);
    engine.StepFrame();
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true})) << "down before the first Update of its frame";
    platform.QueueKey(Key::D, false);
    engine.StepFrame();
    EXPECT_FALSE(Down(0));

    // Every bound key and button reaches its lane.
    struct Case {
        Key key;
        ControllerButton button;
        int lane;
    };
    const Case cases[] = {{Key::F, ControllerButton::None, 1}, {Key::Up, ControllerButton::None, 2},
                          {Key::None, ControllerButton::B, 3}, {Key::None, ControllerButton::DPadLeft, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        if (c.key != Key::None) platform.QueueKey(c.key, true);
        else platform.QueueControllerButton(0, c.button, true);
        engine.StepFrame();
        EXPECT_TRUE(Down(c.lane));
        EXPECT_EQ(keys->HolderCount(c.lane), 1);
        if (c.key != Key::None) platform.QueueKey(c.key, false);
        else platform.QueueControllerButton(0, c.button, false);
        engine.StepFrame();
        EXPECT_FALSE(AnyDown());
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(LaneKeyInputTest, ALaneHeldByAKeyAndTheDPadIsPressedOnceAndLetGoByTheLast) {
    Create();
    platform.QueueKey(Key::D, true);
    platform.QueueControllerButton(3, ControllerButton::DPadLeft, true);
    platform.QueueControllerButton(4, ControllerButton::DPadLeft, true);  // another controller
    platform.QueueKey(Key::D, true, true);                                // a repeat
    engine.StepFrame();
    EXPECT_TRUE(Down(0));
    EXPECT_EQ(keys->HolderCount(0), 3);

    platform.QueueKey(Key::D, false);
    platform.QueueControllerButton(3, ControllerButton::DPadLeft, false);
    engine.StepFrame();
    EXPECT_TRUE(Down(0)) << "the second controller still holds it";
    platform.QueueControllerButton(4, ControllerButton::DPadLeft, false);
    engine.StepFrame();
    EXPECT_FALSE(Down(0));

    platform.QueueKey(Key::F, true, true);  // a repeat without its press presses nothing
    engine.StepFrame();
    EXPECT_FALSE(Down(1));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(LaneKeyInputTest, AFingerOnTheLaneButtonAndAKeyShareTheLane) {
    Create();
    // Key first, then the finger; the key lets go first: the finger still holds the lane.
    platform.QueueKey(Key::D, true);
    engine.StepFrame();
    keys->HoldFromScreen(0);
    platform.QueueKey(Key::D, false);
    engine.StepFrame();
    EXPECT_TRUE(Down(0));
    keys->LetFromScreen(0);
    EXPECT_FALSE(Down(0));
    // Finger first, then the key; the finger lets go first: the key still holds it.
    keys->HoldFromScreen(1);
    platform.QueueKey(Key::F, true);
    engine.StepFrame();
    keys->LetFromScreen(1);
    EXPECT_TRUE(Down(1));
    platform.QueueKey(Key::F, false);
    engine.StepFrame();
    EXPECT_FALSE(Down(1));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(LaneKeyInputTest, ALanePressCarriesTheTimeOfTheEventThatMadeIt) {
    Create();
    engine.StepFrame();
    platform.QueueKeyAt(0.01, Key::D, true);
    platform.QueueControllerButtonAt(0.012, 0, ControllerButton::DPadDown, true);
    engine.StepFrame();
    EXPECT_EQ(match.keyInputs[0]->PressTime(), 0.01);
    EXPECT_EQ(match.keyInputs[1]->PressTime(), 0.012);
    // A second holder of a held lane changes nothing: the lane was pressed by the first.
    platform.QueueKeyAt(0.02, Key::Left, true);
    engine.StepFrame();
    EXPECT_EQ(match.keyInputs[0]->PressTime(), 0.01);
    keys->HoldFromScreen(2, 0.03);
    EXPECT_EQ(match.keyInputs[2]->PressTime(), 0.03);
}

TEST_F(LaneKeyInputTest, LosingTheFocusOrBeingDisabledLetsGoOfEverything) {
    Create();
    platform.QueueKey(Key::D, true);
    platform.QueueKey(Key::Up, true);
    platform.QueueControllerButton(0, ControllerButton::B, true);
    engine.StepFrame();
    ASSERT_TRUE(Down(0) && Down(2) && Down(3));
    platform.QueueFocus(false);
    engine.StepFrame();
    EXPECT_FALSE(AnyDown());

    platform.QueueFocus(true);
    platform.QueueKey(Key::D, false);  // the release after the focus came back is nothing
    platform.QueueKey(Key::K, true);
    engine.StepFrame();
    EXPECT_TRUE(Down(3));
    keys->SetEnabled(false);
    EXPECT_FALSE(Down(3));
    platform.QueueKey(Key::J, true);
    engine.StepFrame();
    EXPECT_FALSE(Down(2)) << "disabled, it takes no presses";
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(LaneKeyInputTest, StoredBindingsAreReadWhenItIsCreated) {
    KeyBindings rebinding;
    rebinding.Load(settings.get());
    rebinding.Bind(0, 0, Key::A);
    rebinding.BindButton(1, 1, ControllerButton::RightShoulder);
    Create();
    platform.QueueKey(Key::A, true);
    platform.QueueKey(Key::D, true);
    platform.QueueControllerButton(0, ControllerButton::RightShoulder, true);
    engine.StepFrame();
    EXPECT_TRUE(Down(0));
    EXPECT_EQ(keys->HolderCount(0), 1) << "D presses nothing now";
    EXPECT_TRUE(Down(1));
}

// With the match flow: the lanes take presses while the lane buttons do, and the pause keys pause
// and resume it as its buttons would.
struct LaneKeysInAMatch : LaneKeyInputTest {
    SceneObject* pauseScreen = nullptr;
    Button* pause = nullptr;
    GameController* game = nullptr;

    void SetUp() override {
        // The interstitial counter outlives matches; one left over from an earlier test would
        // ask for an advertisement at the defeat (and warn that there is no ads service).
        GameController::AdsTimeCounter = 0;
        SceneManager& scenes = engine.GetSceneManager();
        pauseScreen = &scenes.CreateObject("PauseScreen");
        pauseScreen->SetActive(false);
        pause = &scenes.CreateObject("PauseButton").AddComponent<Button>();
        SceneObject& flow = scenes.CreateObject("MatchFlow");
        flow.SetActive(false);
        game = &flow.AddComponent<GameController>();
        game->match = &match;
        game->_btnPause = pause;
        game->_pauseScreen = pauseScreen;
        for (int lane = 0; lane < 4; ++lane)
            game->inputButtons.push_back(&scenes.CreateObject("Lane" + std::to_string(lane)).AddComponent<Button>());
        keys = &AddLaneKeyInput(flow, match, *game);
        // Without a session the flow's start-up ends the run; its buttons still answer.
        flow.SetActive(true);
        log.Clear();
    }
    // As the song's start does.
    void Play(GameState state) {
        game->SetInputState(true);
        match.gameState->SetState(state);
    }
};

TEST_F(LaneKeysInAMatch, LanesTakePressesOnlyWhileTheSongPlays) {
    platform.QueueKey(Key::D, true);
    engine.StepFrame();
    EXPECT_FALSE(Down(0)) << "before the song starts the lane buttons take nothing";
    platform.QueueKey(Key::D, false);
    Play(GameState::Start);
    platform.QueueKey(Key::D, true);
    engine.StepFrame();
    EXPECT_TRUE(Down(0));

    match.gameState->SetState(GameState::Die);
    engine.StepFrame();
    EXPECT_FALSE(Down(0)) << "let go when the lanes stop taking presses";
    platform.QueueKey(Key::F, true);
    engine.StepFrame();
    EXPECT_FALSE(Down(1));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(LaneKeysInAMatch, PauseKeysPauseWhenThePauseButtonCouldAndResumeThePause) {
    struct Case {
        GameState before;
        bool pauseClickable;
        Key key;  // Key::None: the controller button
        ControllerButton button;
        GameState after;
    };
    const Case cases[] = {
        {GameState::Start, true, Key::Escape, ControllerButton::None, GameState::Pause},
        {GameState::Resume, true, Key::None, ControllerButton::Start, GameState::Pause},
        {GameState::Start, true, Key::None, ControllerButton::Back, GameState::Pause},
        {GameState::Pause, true, Key::Escape, ControllerButton::None, GameState::Resume},
        {GameState::Pause, true, Key::None, ControllerButton::Start, GameState::Resume},
        {GameState::Start, false, Key::Escape, ControllerButton::None, GameState::Start},
        {GameState::Die, true, Key::None, ControllerButton::Back, GameState::Die},
        {GameState::Ready, true, Key::Escape, ControllerButton::None, GameState::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameStateName(c.before)) + " -> " + std::string(GameStateName(c.after)));
        Play(c.before);
        pauseScreen->SetActive(c.before == GameState::Pause);
        pause->interactable = c.pauseClickable;
        platform.QueueKey(Key::D, true);  // held across the pause
        if (c.key != Key::None) platform.QueueKey(c.key, true);
        else platform.QueueControllerButton(1, c.button, true);
        engine.StepFrame();
        EXPECT_EQ(match.gameState->Current(), c.after);
        EXPECT_EQ(pauseScreen->IsActiveSelf(), c.after == GameState::Pause);
        if (c.after == GameState::Pause) {
            EXPECT_FALSE(Down(0)) << "a pause lets go of the lanes";
        }
        platform.QueueKey(Key::D, false);
        if (c.key != Key::None) platform.QueueKey(c.key, false);
        else platform.QueueControllerButton(1, c.button, false);
        engine.StepFrame();
        EXPECT_FALSE(Down(0));
    }
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace bopper
