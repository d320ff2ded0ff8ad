// The match's heads-up display: health bar, score label, judgement label and the defeat screen.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/tween/TweenManager.h"
#include "scenes/MatchAssets.h"
#include "stage/AccuracyUpdate.h"
#include "stage/AudioController.h"
#include "stage/DeadAnimation.h"
#include "stage/HealthUpdate.h"
#include "stage/MatchPresentationComponents.h"
#include "stage/ScoreUpdate.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ember::vs2::VisualState;

// Common ground for the display tests: the store holds the match's data, the components pick parts
// of it by name, such as MatchData.health, and the tests drive them through the setters on match.
// Base members are built before those of a derived fixture, which is why derived fixtures can call
// Make in their member initialisers.
struct Hud : ::testing::Test {
    LogCapture log;
    AssetStore store;  // outlives the scene, as the shared assets do
    Engine engine;
    MatchDataAsset& match = CreateMatchAssets(store);
    SceneObject& root = engine.GetSceneManager().CreateObject("Hud");

    // Puts each component on a child object of its own under root.
    template <class T>
    T& Make(const char* name) {
        return root.CreateChild(name).AddComponent<T>();
    }
};

struct HealthBar : Hud {
    HealthUpdate& bar = Make<HealthUpdate>("HealthBar");
    Image& fill = Make<Image>("Fill");
    RectTransform& knob = Make<RectTransform>("Knob");
    VisualState& vsPlayer1 = Make<VisualState>("Player1Icon");
    VisualState& vsPlayer2 = Make<VisualState>("Player2Icon");

    // The fields are wired before the first frame because the bar subscribes in it, through the
    // health asset it holds by then.
    HealthBar() {
        bar.health = store.Find<ember::va2::FloatAsset>("MatchData.health");
        bar.progressImage = &fill;
        bar.knob = &knob;
        bar._vsPlayer1 = &vsPlayer1;
        bar._vsPlayer2 = &vsPlayer2;
        engine.StepFrame();  // subscribes when it starts
    }
};

TEST_F(HealthBar, FillKnobAndIconsFollowTheHealth) {
    struct Case {
        float health;
        const char* logged;
        float fill;
        int player1;
        int player2;
    };
    // The fill is 0.1 + 0.4 * health, which maps health 0 to 2 onto 0.1 to 0.9: 1.6 gives 0.1 +
    // 0.64 = 0.74. A player's icon takes state 1 when that player is losing, strictly below 0.5
    // for player 1 and strictly above 1.5 for player 2.
    for (const Case& c : {
             Case{1.0f, "1", 0.5f, 0, 0},
             Case{0.49f, "0.49", 0.296f, 1, 0},
             Case{0.5f, "0.5", 0.3f, 0, 0},  // the player's threshold itself is not losing
             Case{1.5f, "1.5", 0.7f, 0, 0},  // nor the opponent's
             Case{1.6f, "1.6", 0.74f, 0, 1},
             Case{0.0f, "0", 0.1f, 1, 0},  // the bar never empties
             Case{2.0f, "2", 0.9f, 0, 1},  // nor fills up
         }) {
        SCOPED_TRACE(c.logged);
        match.SetHealth(1.234f);  // a change, whatever the case's value
        // Drops the line logged for 1.234, so the one found below comes from the case's own value.
        log.Clear();
        match.SetHealth(c.health);
        EXPECT_TRUE(log.Contains(LogLevel::Log, std::string("RefreshScore: ") + c.logged));
        EXPECT_FLOAT_EQ(fill.FillAmount(), c.fill);
        // The knob is placed from the opposite end to the fill: at health 1.6 the fill is 0.74 and
        // the knob sits at 0.26. Both anchors share that point, so the knob is not stretched.
        EXPECT_NEAR(knob.anchorMin.x, 1.0f - c.fill, 1e-6f);
        EXPECT_EQ(knob.anchorMin.y, 0.0f);
        EXPECT_EQ(knob.anchorMax, knob.anchorMin);
        EXPECT_EQ(vsPlayer1.state(), c.player1);
        EXPECT_EQ(vsPlayer2.state(), c.player2);
    }
}

TEST_F(HealthBar, RedrawsOnlyWhenTheHealthChanges) {
    EXPECT_EQ(fill.FillAmount(), 1.0f);  // not drawn at start
    match.SetHealth(0.4f);
    // The first change has logged its redraw; from here on the log must stay free of them, both
    // for an equal health and for changes to the score and song time.
    log.Clear();
    match.SetHealth(0.4f);
    match.SetScore(300);  // another child of the match state changes
    match.SetSongTime(2.0f);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "RefreshScore"));
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.26f);
}

TEST_F(HealthBar, IconsGoToTheirOwnImages) {
    Image& p1Fun = Make<Image>("P1Fun");
    Image& p1Sad = Make<Image>("P1Sad");
    Image& p2Fun = Make<Image>("P2Fun");
    Image& p2Sad = Make<Image>("P2Sad");
    bar._iconPlayer1Fun = &p1Fun;
    bar._iconPlayer1Sad = &p1Sad;
    bar._iconPlayer2Fun = &p2Fun;
    bar._iconPlayer2Sad = &p2Sad;
    const Sprite a("a", "icons", {}), b("b", "icons", {}), c("c", "icons", {}), d("d", "icons", {});
    // The order is player 1 fun, player 1 sad, player 2 fun, player 2 sad. Four distinct sprites
    // make any swap visible.
    bar.SetHealthIcon(&a, &b, &c, &d);
    EXPECT_EQ(p1Fun.sprite, &a);
    EXPECT_EQ(p1Sad.sprite, &b);
    EXPECT_EQ(p2Fun.sprite, &c);
    EXPECT_EQ(p2Sad.sprite, &d);
}

TEST_F(Hud, ScoreLabelShowsEveryScoreAsADecimalInteger) {
    ScoreUpdate& score = Make<ScoreUpdate>("Score");
    Text& label = Make<Text>("Label");
    label.text = "authored";
    score.score = store.Find<ember::va2::IntAsset>("MatchData.score");
    score.text = &label;
    engine.StepFrame();
    EXPECT_EQ(label.text, "authored");  // nothing changed yet
    // Each value differs from the one before, so each call is a real change. The lowest integer is
    // the delicate one: its magnitude does not fit in 32 bits, so formatting that negates first
    // would overflow.
    for (const auto& [value, shown] : std::vector<std::pair<std::int32_t, std::string>>{
             {1234, "1234"}, {-50, "-50"}, {0, "0"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}}) {
        match.SetScore(value);
        EXPECT_EQ(label.text, shown);
    }
}

// The label, its looks and its pop-up sit on separate objects and are joined by pointers before
// the first frame runs.
struct JudgementLabel : Hud {
    AccuracyUpdate& label = Make<AccuracyUpdate>("Accuracy");
    VisualState& looks = Make<VisualState>("Looks");
    ClipPlayer& popUp = Make<ClipPlayer>("PopUp");
    AnimationClip clip{"PopUp", 1.0f};

    JudgementLabel() {
        popUp.clip = &clip;
        label.match = &match;
        label.accuracyVS = &looks;
        label.anim = &popUp;
        engine.StepFrame();
    }
};

TEST_F(JudgementLabel, ShowsThePlayersJudgementsAndRestartsThePopUp) {
    struct Case {
        InputResult result;
        std::int32_t lane;
        bool shown;
    };
    // A judgement shows when its lane is 0 to 3 and its result is not Hold. The result's numeric
    // value is used directly as the visual state, so the enum's values and the states must stay in
    // step.
    for (const Case& c : {
             Case{InputResult::Sick, 2, true},
             Case{InputResult::Shit, 0, true},
             Case{InputResult::Miss, 3, true},
             Case{InputResult::None, 1, true},  // an expired note shows state 0 and pops up too
             Case{InputResult::Good, 4, false},  // the opponent's lanes
             Case{InputResult::Miss, 7, false},
             Case{InputResult::Hold, 1, false},  // hold checks
         }) {
        SCOPED_TRACE(std::string(InputResultName(c.result)) + " on lane " + std::to_string(c.lane));
        // State 3 and a pop-up already under way are the traces an ignored judgement must leave
        // alone. A shown one writes its own state and sends the clip back to 0.
        looks.state(3);
        popUp.Play();
        engine.RunFrames(6);  // the pop-up is under way
        const double before = popUp.ClipTime();
        ASSERT_GT(before, 0.0);

        match.noteInputAccuracy->Publish(c.lane, nullptr, c.result);
        EXPECT_EQ(looks.state(), c.shown ? static_cast<int>(c.result) : 3);
        EXPECT_TRUE(popUp.IsPlaying());
        // No frame runs between the two readings, so the ignored cases can compare the clip time
        // exactly.
        EXPECT_EQ(popUp.ClipTime(), c.shown ? 0.0 : before);
    }
}

// State 0 is also what an expired note shows, but that restarts the pop-up, whereas ResetState
// stops it.
TEST_F(JudgementLabel, ResetStateShowsNoneAndStopsThePopUp) {
    match.noteInputAccuracy->Publish(1, nullptr, InputResult::Good);
    label.ResetState();
    EXPECT_EQ(looks.state(), 0);
    EXPECT_FALSE(popUp.IsPlaying());
}

// No frame is run here, unlike in the other fixtures, so a test can still alter the frame list
// before Start reads it.
struct DefeatScreen : Hud {
    SceneObject& screen = root.CreateChild("DeadScreen");
    Image& image = screen.AddComponent<Image>();
    DeadAnimation& frames = screen.AddComponent<DeadAnimation>();
    RectTransform& home = Make<RectTransform>("Home");
    const Sprite sprites[4]{{"f0", "dead", {}}, {"f1", "dead", {}}, {"f2", "dead", {}}, {"f3", "dead", {}}};

    DefeatScreen() {
        for (const Sprite& s : sprites) frames.listAnimate.push_back(&s);
        frames.btnHome = &home;
    }
    // Asks the tween manager whether a tween is running on the button's transform, which covers
    // both its start and its removal.
    bool HomeShakes() { return engine.GetTweens().IsTweening(home.GetTransform()); }
};

TEST_F(DefeatScreen, ShowsAFrameEverySecondRenderedFrameInALoop) {
    // After each frame (Start runs in the first): none yet, then 0, 1, 2, 3, 0, each for two frames.
    const std::vector<int> expected{-1, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1};
    // From the second frame on, frame n shows sprite ((n - 2) / 2) % 4 in whole numbers: frame 9
    // gives 3, and frame 10 wraps round to 0.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        engine.StepFrame();
        const Sprite* want = expected[frame] < 0 ? nullptr : &sprites[static_cast<std::size_t>(expected[frame])];
        EXPECT_EQ(image.sprite, want) << "after frame " << frame + 1;
    }
    // The last valid index, one less than the four sprites.
    EXPECT_EQ(frames.maxIndex, 3);
    EXPECT_TRUE(HomeShakes());
}

TEST_F(DefeatScreen, DisablingKillsTheShakeWhereItStandsAndEndsTheLoop) {
    engine.RunFrames(5);
    ASSERT_TRUE(HomeShakes());
    frames.SetEnabled(false);
    EXPECT_FALSE(HomeShakes());
    const Vector3 scale = home.GetTransform().localScale;
    const Sprite* shown = image.sprite;
    // After five frames sprite 1 is showing and is due to change in the next. Six more frames of a
    // live loop would end on sprite 0, so an unchanged picture means that the loop has stopped.
    engine.RunFrames(6);
    EXPECT_EQ(home.GetTransform().localScale, scale);  // killed, not completed
    EXPECT_EQ(image.sprite, shown);
}

TEST_F(DefeatScreen, WithoutFramesOnlyTheButtonPulses) {
    // Emptied before the first frame, so Start finds no frames: it warns and leaves the image
    // alone, yet still sets the button going.
    frames.listAnimate.clear();
    engine.RunFrames(6);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[DeadAnimation] | Start | no frames"));
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_TRUE(HomeShakes());
}

// Templates set the components' fields by these names.
TEST_F(Hud, TemplatesReachTheFieldsTheSceneSets) {
    // Has to come first: Create and Find look the component types up by name.
    RegisterMatchPresentationComponents();
    root.SetActive(false);  // fields are set before anything wakes
    // These children are what the names "Music" and "Voice" below refer to; a reference field is
    // filled with the AudioSource on the named object.
    root.CreateChild("Music").AddComponent<AudioSource>();
    root.CreateChild("Voice").AddComponent<AudioSource>();
    Component* made = reflect::ComponentFactory::Create("AudioController", root);
    ASSERT_NE(made, nullptr);
    std::vector<reflect::FieldError> errors;
    // Names resolve against two places: "MatchData" to an asset in the store, "Voice" to an object
    // under root.
    const reflect::FieldContext context{store, root};
    EXPECT_TRUE(reflect::ComponentFactory::Find("AudioController")
                    ->SetFields(*made, {{"music", "Music"}, {"voice", "Voice"}, {"match", "MatchData"}}, context,
                                errors));
    EXPECT_TRUE(errors.empty());
    auto& audio = static_cast<AudioController&>(*made);
    EXPECT_EQ(audio.voice, root.FindChild("Voice")->GetComponent<AudioSource>());
    EXPECT_EQ(audio.match, &match);

    Component* bar = reflect::ComponentFactory::Create("HealthUpdate", root);
    ASSERT_NE(bar, nullptr);
    // A dotted name reaches a part of the match's data, and a null value is accepted for a
    // reference field.
    EXPECT_TRUE(reflect::ComponentFactory::Find("HealthUpdate")
                    ->SetFields(*bar, {{"health", "MatchData.health"}, {"progressImage", nullptr}}, context, errors));
    EXPECT_EQ(static_cast<HealthUpdate*>(bar)->health, store.Find<ember::va2::FloatAsset>("MatchData.health"));
    // For these types only the registration under the expected name is checked, not their fields.
    for (const char* type : {"ScoreUpdate", "AccuracyUpdate", "DeadAnimation", "CameraController"})
        EXPECT_NE(reflect::ComponentFactory::Find(type), nullptr) << type;
}

}  // namespace
}  // namespace bopper
