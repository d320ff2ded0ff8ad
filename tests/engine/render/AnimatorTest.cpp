// Animator: choosing states by name, the default-state fallback, and frames advancing with time.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Runs an Animator on a hero object whose rig holds a looping state and one played once, and
// checks which sprite ends up in the SpriteRenderer beside it. Play picks a state and shows its
// first frame at once; Advance, called directly or through the engine's frames, adds to the state
// time from which the frame index follows. Direct calls give exact times, while engine frames
// bring in the time scale and the rounding of summed frame times. Unknown names fall back to the
// rig's default state.
class AnimatorTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform{60};
    Engine engine{platform};
    // Owns the sprites that the rig's states point to. Being held by unique_ptr, each keeps its
    // address when the vector grows, and the vector, declared before the rig, outlives it.
    std::vector<std::unique_ptr<Sprite>> sprites;
    AnimatorController rig{"HeroRig"};
    SceneObject& hero = engine.GetSceneManager().CreateObject("Hero");
    SpriteRenderer& renderer = hero.AddComponent<SpriteRenderer>();
    Animator& animator = hero.AddComponent<Animator>();

    AnimatorTest() {
        // idle: 4 frames at 12 fps, looping; singLEFT: 3 frames at 24 fps, once.
        rig.AddState("idle", Frames("idle", 4), 12.0f, true);
        rig.AddState("singLEFT", Frames("singLEFT", 3), 24.0f, false);
        animator.SetController(&rig);
    }

    // Makes sprites named after the state and their index, idle0 to idle3 for example, and returns
    // pointers that stay valid as long as the fixture.
    std::vector<const Sprite*> Frames(const std::string& state, int count) {
        std::vector<const Sprite*> frames;
        for (int i = 0; i < count; ++i) {
            sprites.push_back(std::make_unique<Sprite>(state + std::to_string(i), "Character/Hero", Rect{0, 0, 64, 64}));
            frames.push_back(sprites.back().get());
        }
        return frames;
    }
    // The state must exist in the rig and i must be one of its frames, since the result of the
    // lookup is used directly.
    const Sprite* FrameOf(std::string_view state, int i) const { return rig.FindState(state)->frames[i]; }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndShowsItsFirstFrame) {
    // Setting the controller does not start anything; the first engine frame does.
    EXPECT_EQ(animator.CurrentState(), nullptr);
    engine.StepFrame();
    EXPECT_EQ(animator.CurrentStateName(), "idle");
    EXPECT_EQ(renderer.sprite, FrameOf("idle", 0));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestartsTheState) {
    engine.StepFrame();
    EXPECT_TRUE(animator.Play("singLEFT"));
    EXPECT_EQ(animator.CurrentStateName(), "singLEFT");
    EXPECT_EQ(renderer.sprite, FrameOf("singLEFT", 0));

    // 0.05 s × 24 fps = 1.2 frames, so the second frame is showing.
    animator.Advance(0.05);
    EXPECT_EQ(animator.FrameIndex(), 1);
    // The same state again starts over: every note of a lane shows the whole sing pose.
    EXPECT_TRUE(animator.Play("singLEFT"));
    EXPECT_EQ(animator.FrameIndex(), 0);
    EXPECT_EQ(animator.StateTime(), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, UnknownStatePlaysTheDefaultStateWithAWarning) {
    engine.StepFrame();
    // Leaves the default state first, so that the fall back to idle is a visible change; the end
    // of the loop does the same for the next name.
    animator.Play("singLEFT");
    for (const char* name : {"hey", ""}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(animator.Play(name));
        EXPECT_EQ(animator.CurrentStateName(), "idle");
        EXPECT_EQ(renderer.sprite, FrameOf("idle", 0));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "HeroRig has no state <" + std::string(name) +
                                                                 ">, playing default state <idle>"));
        animator.Play("singLEFT");
    }
}

TEST_F(AnimatorTest, NamedDefaultStateIsTheFallback) {
    // The controller is already set on the animator, but nothing has played yet, so the new
    // default still decides the starting state.
    ASSERT_TRUE(rig.SetDefaultState("singLEFT"));
    EXPECT_FALSE(rig.SetDefaultState("missing"));
    engine.StepFrame();
    EXPECT_EQ(animator.CurrentStateName(), "singLEFT");
    animator.Play("idle");
    animator.Play("missing");
    EXPECT_EQ(animator.CurrentStateName(), "singLEFT");
}

TEST_F(AnimatorTest, WithoutControllerOrStatesNothingPlays) {
    AnimatorController empty{"EmptyRig"};
    const AnimatorController* controllers[] = {nullptr, &empty};
    for (const AnimatorController* controller : controllers) {
        animator.SetController(controller);
        log.Clear();
        EXPECT_FALSE(animator.Play("idle"));
        EXPECT_EQ(animator.CurrentState(), nullptr);
        // An index of -1 stands for no frame at all, as 0 would be a real one.
        EXPECT_EQ(animator.FrameIndex(), -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    // The controller without states is still set at this point.
    engine.StepFrame();  // Start and Update with nothing to play
    EXPECT_EQ(animator.CurrentState(), nullptr);
}

TEST_F(AnimatorTest, ControllerRefusesBadStates) {
    const int before = static_cast<int>(rig.States().size());
    EXPECT_FALSE(rig.AddState("", {}, 12.0f, false));
    EXPECT_FALSE(rig.AddState("idle", {}, 12.0f, false));
    EXPECT_FALSE(rig.AddState("zero", {}, 0.0f, false));
    // NaN needs a check that fails for it: a comparison such as fps <= 0 is false for NaN and
    // would let it through.
    EXPECT_FALSE(rig.AddState("nan", {}, std::numeric_limits<float>::quiet_NaN(), false));
    EXPECT_EQ(static_cast<int>(rig.States().size()), before);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

struct AdvanceCase {
    const char* state;
    double seconds;
    int frame;
    double normalized;
    bool finished;
};

class AnimatorAdvanceTest : public AnimatorTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AnimatorAdvanceTest, FrameAndNormalizedTimeFollowTheStateTime) {
    const AdvanceCase& c = GetParam();
    // No engine frame runs here, so the state time is exactly the seconds of the case.
    animator.Play(c.state);
    animator.Advance(c.seconds);
    EXPECT_EQ(animator.FrameIndex(), c.frame);
    EXPECT_EQ(renderer.sprite, FrameOf(c.state, c.frame));
    EXPECT_NEAR(animator.NormalizedTime(), c.normalized, 1e-9);
    EXPECT_EQ(animator.IsFinished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorAdvanceTest,
    ::testing::Values(
        // idle: 4 frames at 12 fps, one pass lasts 1/3 s and starts again.
        AdvanceCase{"idle", 0.0, 0, 0.0, false}, AdvanceCase{"idle", 1.0 / 12, 1, 0.25, false},
        AdvanceCase{"idle", 0.3, 3, 0.9, false}, AdvanceCase{"idle", 1.0 / 3, 0, 1.0, false},
        AdvanceCase{"idle", 1.25, 3, 3.75, false},
        // singLEFT: 3 frames at 24 fps, played once: it holds its last frame from 0.125 s on.
        AdvanceCase{"singLEFT", 0.1, 2, 0.8, false}, AdvanceCase{"singLEFT", 0.125, 2, 1.0, true},
        AdvanceCase{"singLEFT", 10.0, 2, 1.0, true}));

TEST_F(AnimatorTest, FramesAdvanceWithScaledFrameTime) {
    engine.StepFrame();  // starts idle and advances it 1/60 s
    engine.RunFrames(3);
    // Four frames so far: 4/60 s × 12 fps = 0.8, still short of the second frame.
    EXPECT_EQ(animator.FrameIndex(), 0);
    engine.StepFrame();  // 5/60 s: exactly the second frame at 12 fps
    EXPECT_EQ(animator.FrameIndex(), 1);

    // With the scale at zero the state time stands still. Unscaled, 30 more frames would bring it
    // to 35/60 s, or 7 animation frames, and show index 3.
    engine.GetTime().timeScale = 0.0;
    engine.RunFrames(30);
    EXPECT_EQ(animator.FrameIndex(), 1);
}

TEST_F(AnimatorTest, FrameDueOnAFrameBoundaryIsNotLate) {
    // At 60 fps the summed frame times fall a hair short of 123 frames of a 30 fps state after 246 frames.
    ASSERT_TRUE(rig.AddState("shake", Frames("shake", 4), 30.0f, true));
    engine.StepFrame();
    animator.Play("shake");
    engine.RunFrames(246);
    // 246 / 60 × 30 = 123, and 123 % 4 = 3. Rounding the slightly short sum straight down would
    // give 122 and show index 2, so the frame index needs a small tolerance.
    EXPECT_EQ(animator.FrameIndex(), 123 % 4);
}

TEST_F(AnimatorTest, BadAdvanceIsIgnored) {
    animator.Play("idle");
    // A time other than zero, so that a bad value resetting the state would be noticed as well.
    animator.Advance(0.1);
    const double time = animator.StateTime();
    // Added to the state time, NaN or infinity would stay in it for good, and -1 would take it
    // below zero.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        animator.Advance(bad);
        EXPECT_EQ(animator.StateTime(), time);
    }
}

TEST_F(AnimatorTest, EmptyFrameSlotShowsNoSprite) {
    ASSERT_TRUE(rig.AddState("blink", {FrameOf("idle", 0), nullptr}, 10.0f, false));
    animator.Play("blink");
    EXPECT_EQ(renderer.sprite, FrameOf("idle", 0));
    // 0.1 s × 10 fps = 1, the empty slot. The renderer's sprite is cleared, so the frame before it
    // does not stay on show.
    animator.Advance(0.1);
    EXPECT_EQ(animator.FrameIndex(), 1);
    EXPECT_EQ(renderer.sprite, nullptr);
}

}  // namespace
}  // namespace bopper
