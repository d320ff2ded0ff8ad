// Visual states on a headless engine: switching writes each state's recorded values, the forced
// and unforced paths, requests made before the component wakes, animated changes and their loops.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "variables/EaseType.h"
#include "variables/VisualState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace ember::vs2 {
namespace {

using bopper::Color;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::SceneObject;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The component whose members the visual state writes. Its starting values, black and "start",
// differ from every recorded value, so a test can tell a member that was left alone from one that
// was written.
class Look : public bopper::Component {
public:
    Color color = Color::Black();
    std::string label = "start";
};

// An arrow with a glow child; its visual state records the glow's active flag, the look's colour
// and its label for the states Idle, Hit and Miss (some states leave a member alone).
struct Rig {
    bopper::Engine engine;
    SceneObject& root = engine.GetSceneManager().CreateObject("Arrow");
    SceneObject& glow = root.CreateChild("Glow");
    Look* look = nullptr;
    VisualState* vs = nullptr;
    // The listeners hold the addresses of these counters, so a Rig must not be copied or moved
    // once it is built.
    int before = 0, updates = 0, after = 0;

    explicit Rig(bool wake = true) {
        // The root stays inactive while the components are added and the values recorded, so the
        // visual state wakes only after it is fully set up. With `wake` false the test activates
        // the root itself and can make requests before that.
        root.SetActive(false);
        look = &root.AddComponent<Look>();
        vs = &root.AddComponent<VisualState>();
        vs->stateNames = {"Idle", "Hit", "Miss"};
        // Entries are indexed by state: off for Idle, on for Hit, and nothing recorded for Miss,
        // which leaves the glow as it was. The label below leaves out Hit in the same way.
        vs->AddActive(glow, {false, true, std::nullopt});
        vs->AddProperty<Color>(VSGet_Set_Member<Color>::Path(*look, &Look::color), {kRed, kGreen, kBlue}, "color");
        vs->AddProperty<std::string>(VSGet_Set_Member<std::string>::Path(*look, &Look::label),
                                     {"idle", std::nullopt, "miss"}, "label");
        vs->OnBeforeChange.Add(Count(&before));
        vs->OnUpdateChange.Add(Count(&updates));
        vs->OnAfterChange.Add(Count(&after));
        if (wake) root.SetActive(true);
    }

    bopper::Delegate<void(VisualState&)> Count(int* counter) {
        return bopper::Delegate<void(VisualState&)>::FromCallable(counter, counter, [counter](VisualState&) { ++*counter; });
    }
};

// For blended colours, whose components come from accumulated frame time and may miss the exact
// value slightly.
void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// One switch from a fresh rig: the state asked for and what the glow, the colour and the label
// should be afterwards. `name` becomes the last part of the test's name.
struct SwitchCase {
    const char* name;
    int state;
    bool glowActive;
    Color color;
    std::string label;
};

class VisualStateSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(VisualStateSwitch, WritesTheRecordedValuesAndLeavesUnrecordedMembersAlone) {
    const SwitchCase& c = GetParam();
    Rig rig;
    rig.vs->SetState(c.state);
    EXPECT_EQ(rig.vs->state(), c.state);
    EXPECT_EQ(rig.glow.IsActiveSelf(), c.glowActive);
    EXPECT_EQ(rig.look->color, c.color);
    EXPECT_EQ(rig.look->label, c.label);
    // Both events are raised exactly once, even for a state number that has no recorded values.
    EXPECT_EQ(rig.before, 1);
    EXPECT_EQ(rig.after, 1);
}

// Hit keeps the label "start" and Miss keeps the glow on, since neither records that member.
// States 3 and -1 lie outside the recorded ones: the number is still taken as the current state,
// but nothing is written, so the glow stays on and the look stays black.
INSTANTIATE_TEST_SUITE_P(States, VisualStateSwitch,
                         ::testing::Values(SwitchCase{"Hit", 1, true, kGreen, "start"},
                                           SwitchCase{"Miss", 2, true, kBlue, "miss"},
                                           SwitchCase{"BeyondTheRecordedStates", 3, true, Color::Black(), "start"},
                                           SwitchCase{"Negative", -1, true, Color::Black(), "start"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VisualState, OnlyTheForcedPathReappliesTheCurrentState) {
    Rig rig;
    rig.vs->SetState("Miss");
    // White is recorded for no state, so it acts as a marker: if either unforced call below
    // applied Miss again, the colour would turn blue.
    rig.look->color = Color::White();
    rig.vs->SetState(2);
    rig.vs->SetState("Miss");
    EXPECT_EQ(rig.look->color, Color::White());
    EXPECT_EQ(rig.after, 1);
    // Calling `state` with a number is the forced path. It writes state 2 again although it is
    // current, sets `forceSet` and raises both events a second time.
    rig.vs->state(2);
    EXPECT_EQ(rig.look->color, kBlue);
    EXPECT_TRUE(rig.vs->forceSet);
    EXPECT_EQ(rig.before, 2);
    EXPECT_EQ(rig.after, 2);
    // A name that is not among `stateNames` leaves the current state as it is.
    rig.vs->SetState("Unknown");
    EXPECT_EQ(rig.vs->state(), 2);
    EXPECT_EQ(rig.vs->nStates(), 3);
}

TEST(VisualState, ARequestBeforeWakingWaitsAndOnlyTheLastOneIsMade) {
    Rig rig(false);
    rig.vs->SetState(1);
    rig.vs->SetState(2);
    // Neither request has taken effect: the state is still 0 and the look is untouched while the
    // root is inactive.
    EXPECT_EQ(rig.vs->state(), 0);
    EXPECT_EQ(rig.look->color, Color::Black());
    rig.root.SetActive(true);
    EXPECT_EQ(rig.vs->state(), 2);
    // The old state is 0 and only one change was reported, so state 1 was dropped rather than
    // passed through on the way to 2.
    EXPECT_EQ(rig.vs->oldState, 0);
    EXPECT_EQ(rig.look->color, kBlue);
    EXPECT_EQ(rig.after, 1);
}

TEST(VisualState, TheDefaultStateIsForcedOnStart) {
    Rig rig(false);
    rig.vs->setDefaultStateOnStart = true;
    // State 0 is already the current one, so an unforced request would write nothing; "idle" can
    // appear below only because the default is forced.
    rig.vs->defaultState = 0;
    rig.root.SetActive(true);
    // Waking alone does not apply the default; it comes with the first frame, when the component
    // starts.
    EXPECT_EQ(rig.look->label, "start");
    rig.engine.StepFrame();
    EXPECT_EQ(rig.look->label, "idle");
    EXPECT_FALSE(rig.glow.IsActiveSelf());
    EXPECT_EQ(rig.after, 1);
}

TEST(VisualState, AMemberWhoseOwnerIsGoneIsSkipped) {
    Rig rig;
    // The glow is the first recorded member and the colour comes after it, so a green look shows
    // that the missing owner does not stop the rest from being written.
    rig.engine.GetSceneManager().DestroyImmediate(rig.glow);
    rig.vs->SetState(1);
    EXPECT_EQ(rig.look->color, kGreen);
}

TEST(VisualState, AFailingListenerIsLoggedAndTheChangeIsStillApplied) {
    Rig rig;
    LogCapture log;
    int key = 0;
    // Added after the rig's own counter, this listener throws while the change is under way. The
    // exception must not leave SetState, and the log line names the event, the object and the
    // exception's text.
    rig.vs->OnBeforeChange.Add(bopper::Delegate<void(VisualState&)>::FromCallable(
        &key, &key, [](VisualState&) { throw std::runtime_error("boom"); }));
    rig.vs->SetState(1);
    EXPECT_EQ(rig.look->color, kGreen);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[VisualState] | OnBeforeChange | 'Arrow': a listener failed: boom"));
}

TEST(VisualState, AnAnimatedChangeBlendsOverItsTimeAndAForcedOneCutsIn) {
    Rig rig;
    rig.engine.StepFrame();  // started: Start records the state it finds as the old one
    rig.vs->useAnim = true;
    rig.vs->animTime = 0.5f;
    rig.vs->SetState(1);
    EXPECT_TRUE(rig.vs->IsTweening());
    // The call itself raises the before event and starts the tween, but writes no colour until a
    // frame has run.
    EXPECT_EQ(rig.before, 1);
    EXPECT_EQ(rig.look->color, Color::Black());
    rig.engine.RunFrames(15);  // a quarter of a second: halfway
    // The blend runs between the recorded colours of the two states, from Idle's red to Hit's
    // green, and not from the black the look held. Half of each gives (0.5, 0.5, 0).
    ExpectColorNear(rig.look->color, Color{0.5f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(rig.after, 0);
    rig.engine.RunFrames(15);
    EXPECT_FALSE(rig.vs->IsTweening());
    EXPECT_EQ(rig.look->color, kGreen);
    EXPECT_TRUE(rig.glow.IsActiveSelf());
    // 0.5 seconds at 60 frames a second is 30 frames, with one update event in each.
    EXPECT_EQ(rig.updates, 30);
    EXPECT_EQ(rig.after, 1);

    rig.vs->SetState(2);
    rig.engine.RunFrames(3);
    // Three frames into the blend towards Miss, a forced change ends the tween and writes red at
    // once. The 30 frames run afterwards would be enough to finish the old blend, so red at the
    // end shows that it is really gone.
    rig.vs->state(0);
    EXPECT_FALSE(rig.vs->IsTweening());
    EXPECT_EQ(rig.look->color, kRed);
    rig.engine.RunFrames(30);
    EXPECT_EQ(rig.look->color, kRed);
}

// The amount expected after 0.6 seconds of a 0.5 second change, and whether the change is still
// running then.
struct LoopCase {
    const char* name;
    LoopType loop;
    float amount;
    bool tweening;
};

class VisualStateLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(VisualStateLoop, TheAmountAfterOneAndAFifthCourses) {
    const LoopCase& c = GetParam();
    Rig rig;
    // Lets the component start before the animated change is asked for, so that the 36 frames
    // counted below belong to the change alone.
    rig.engine.StepFrame();
    rig.vs->useAnim = true;
    rig.vs->animTime = 0.5f;
    rig.vs->loopType = c.loop;
    rig.vs->SetState(1);
    rig.engine.RunFrames(36);  // 0.6 s
    EXPECT_NEAR(rig.vs->Amount(), c.amount, 1e-3f);
    EXPECT_EQ(rig.vs->IsTweening(), c.tweening);
}

// 0.6 s of 0.5 s is 1.2 courses. Without a loop the amount stops at 1 and the tween ends; Restart
// is 0.2 into its second course; Pingpong is on its way back, at 1 - 0.2 = 0.8.
INSTANTIATE_TEST_SUITE_P(Loops, VisualStateLoop,
                         ::testing::Values(LoopCase{"None", LoopType::None, 1.0f, false},
                                           LoopCase{"Restart", LoopType::Restart, 0.2f, true},
                                           LoopCase{"Pingpong", LoopType::Pingpong, 0.8f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseType, EveryCurveStartsAtZeroAndAllButPunchEndAtOne) {
    // Walks the enum by number, which relies on the values running from 0 without gaps and on
    // `punch` being the last; a curve added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(EaseType::punch); ++i) {
        const auto ease = static_cast<EaseType>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), ease == EaseType::punch ? 0.0f : 1.0f, 1e-5f) << i;
        // NaN is treated as time 0, and a time beyond 1 as 1. Both are compared exactly, since the
        // same input has to give the same result.
        EXPECT_EQ(EvaluateEase(ease, std::numeric_limits<float>::quiet_NaN()), EvaluateEase(ease, 0.0f)) << i;
        EXPECT_EQ(EvaluateEase(ease, 2.0f), EvaluateEase(ease, 1.0f)) << i;
    }
}

struct EaseCase {
    EaseType ease;
    float t;
    float value;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, FollowTheirEquations) {
    EXPECT_NEAR(EvaluateEase(GetParam().ease, GetParam().t), GetParam().value, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseValues,
                         ::testing::Values(EaseCase{EaseType::linear, 0.3f, 0.3f},
                                           EaseCase{EaseType::easeInQuad, 0.5f, 0.25f},
                                           EaseCase{EaseType::easeOutQuad, 0.5f, 0.75f},
                                           EaseCase{EaseType::easeInOutCubic, 0.25f, 0.0625f},
                                           EaseCase{EaseType::easeInOutQuint, 0.5f, 0.5f},
                                           EaseCase{EaseType::easeOutSine, 1.0f / 3.0f, 0.5f},
                                           EaseCase{EaseType::easeInExpo, 0.9f, 0.5f},
                                           EaseCase{EaseType::easeOutBounce, 1.0f / 2.75f, 1.0f},
                                           EaseCase{EaseType::easeInBack, 0.2f, -0.0465f},
                                           EaseCase{EaseType::easeInOutElastic, 0.5f, 0.5f}));

}  // namespace
}  // namespace ember::vs2
