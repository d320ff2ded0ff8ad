// TweenManager on a headless engine at 60 frames per second: timing to the exact end value, delay,
// loops, callbacks, killing (also from inside callbacks), destroyed targets, clocks and bad input.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace bopper {
namespace {

// Runs tweens on an engine frame by frame and checks values, callback counts and log lines. A
// frame first updates components, then steps the tweens in the order they were made; a step sets
// the value and calls OnUpdate, and the last one calls OnComplete. A tween lasting one second ends
// on its 60th frame, with its end value exact and the values before it only near. Tweens are found
// again by their target, and handles may outlive the tween or its manager. This component lets a
// test run code in the update phase and serves as a target.
class Host : public Component {
public:
    std::function<void()> onUpdate;
    float volume = 1.0f;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TweenTest : public ::testing::Test {
protected:
    // A tween of *v (value by default) from its value at the start to `end`.
    Tween FloatTo(float end, float duration, float* v = nullptr) {
        if (!v) v = &value;
        // The address is both the target that Kill looks for and the variable the two lambdas use,
        // so *v must outlive the tween.
        return tweens.To(
            v, [v] { return *v; }, [v](float x) { *v = x; }, end, duration);
    }

    // Declared before the engine, so it is made first and destroyed last and can capture what the
    // engine logs while starting and stopping.
    LogCapture log;
    Engine engine;
    TweenManager& tweens = engine.GetTweens();
    float value = 0.0f;
};

// ---- timing ------------------------------------------------------------------------------

// Frame times are sums of doubles; wherever the tween begins it must end on its 60th frame.
class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<int> {};

TEST_P(TweenTimingTest, FloatTweenReachesItsEndValueExactlyOnItsLastFrame) {
    // Running some frames first moves the tween's start to a time whose binary rounding differs;
    // 1/60 has no exact double.
    engine.RunFrames(GetParam());
    int completions = 0;
    Tween tween = FloatTo(10.0f, 1.0f).OnComplete([&] { ++completions; });

    engine.RunFrames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Frame 59 must fall short and frame 60 must finish, so ending one frame early or late both
    // fail.
    engine.RunFrames(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_TRUE(tween.IsActive());
    engine.RunFrames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    value = 3.0f;  // an ended tween no longer touches its target
    engine.RunFrames(5);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(StartFrames, TweenTimingTest, ::testing::Values(0, 1, 7, 13, 599));

TEST_F(TweenTest, TweenMadeInUpdateShowsItsStartThatFrameAndEndsDurationLater) {
    SceneObject& object = engine.GetSceneManager().CreateObject("host");
    Host& host = object.AddComponent<Host>();
    value = 2.0f;
    std::int64_t completedFrame = -1;
    bool made = false;
    host.onUpdate = [&] {
        // The hook runs on each frame, but the tween is to be made on the first one alone.
        if (std::exchange(made, true)) return;
        FloatTo(8.0f, 0.5f).OnComplete([&] { completedFrame = engine.GetTime().frameCount; });
        value = 4.0f;  // read as the start when the tween first steps, later this frame
    };
    engine.RunFrames(1);
    EXPECT_EQ(value, 4.0f);
    engine.RunFrames(30);
    EXPECT_EQ(value, 8.0f);
    // Made and first stepped in frame 1 with no time elapsed, so 30 frames of 1/60 s end it in
    // frame 31.
    EXPECT_EQ(completedFrame, 31);
}

TEST_F(TweenTest, EaseShapesTheWay) {
    FloatTo(10.0f, 1.0f).SetEase(Ease::OutQuad);
    engine.RunFrames(30);
    // OutQuad is 0.75 at half-way, hence 7.5 of 10.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    engine.RunFrames(30);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    value = 3.0f;
    FloatTo(10.0f, 0.5f).SetDelay(0.5f);
    engine.RunFrames(15);
    EXPECT_EQ(value, 3.0f);
    value = 4.0f;  // changed during the delay: the tween starts from here
    engine.RunFrames(14);
    EXPECT_EQ(value, 4.0f);
    engine.RunFrames(16);
    // Frame 45 is 15 frames past the 30-frame delay, half-way from 4 to 10. A start read when the
    // tween was made would give 6.5.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    engine.RunFrames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, VectorAndColourTweensEndExactly) {
    Vector3 position{0.1f, 0.2f, 0.3f};
    Color colour{0.1f, 0.2f, 0.3f, 0.0f};
    const Vector3 endPosition{0.7f, -1.3f, 0.3f};
    const Color endColour{0.9f, 0.35f, 0.0f, 1.0f};
    tweens.To(
        &position, [&] { return position; }, [&](Vector3 v) { position = v; }, endPosition, 0.5f);
    tweens.To(
        &colour, [&] { return colour; }, [&](Color c) { colour = c; }, endColour, 0.5f);
    engine.RunFrames(15);
    // Half-way from 0.2 to -1.3: 0.2 - 0.75 = -0.55.
    EXPECT_NEAR(position.y, -0.55f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    engine.RunFrames(15);
    EXPECT_EQ(position, endPosition);
    EXPECT_EQ(colour, endColour);
}

TEST_F(TweenTest, TransformMakersDriveLocalPositionAndScale) {
    Transform& t = engine.GetSceneManager().CreateObject("camera").GetTransform();
    t.localPosition = {-1.0f, 0.0f, -10.0f};
    tweens.MoveLocal(t, {4.0f, 2.0f, t.localPosition.z}, 2.0f).SetEase(Ease::OutQuad);
    tweens.ScaleLocal(t, {2.0f, 2.0f, 1.0f}, 1.0f);
    engine.RunFrames(60);
    EXPECT_EQ(t.localScale, (Vector3{2.0f, 2.0f, 1.0f}));
    // Half of the two seconds has passed and OutQuad gives 0.75 there, so x is 2.75. The scale
    // tween has already ended on the same transform without disturbing the move.
    EXPECT_NEAR(t.localPosition.x, -1.0f + 5.0f * 0.75f, 1e-4f);
    EXPECT_EQ(t.localPosition.z, -10.0f);
    engine.RunFrames(60);
    EXPECT_EQ(t.localPosition, (Vector3{4.0f, 2.0f, -10.0f}));
}

// ---- loops -------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    // The number of passes in all, not of repeats after the first; kEndless has no last pass.
    int loops;
    LoopType type;
    int frames;
    float expected;
    bool stillRunning;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueAfterFrames) {
    const LoopCase& c = GetParam();
    int completions = 0;
    FloatTo(10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    engine.RunFrames(c.frames);
    // A wider tolerance than elsewhere, since some cases run for more than 6000 frames.
    EXPECT_NEAR(value, c.expected, 1e-3f);
    EXPECT_EQ(tweens.ActiveCount(), c.stillRunning ? 1u : 0u);
    EXPECT_EQ(completions, c.stillRunning ? 0 : 1);
}

// A pass takes 60 frames, and the frame on which one ends already shows the next: Restart reads 0
// at frame 60, Yoyo turns at 10. Yoyo at 75 is 15 frames into the way back, 10 - 2.5 = 7.5. Frame
// 6015 is 100 passes and 15 frames, an even count and so forward at 2.5; frame 6075 is 101 passes
// and 15 frames, so backward at 7.5.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"restartSecondPassBegins", 2, LoopType::Restart, 60, 0.0f, true},
                      LoopCase{"restartSecondPassMiddle", 2, LoopType::Restart, 90, 5.0f, true},
                      LoopCase{"restartEndsOnEnd", 2, LoopType::Restart, 120, 10.0f, false},
                      LoopCase{"yoyoTurnsAtEnd", 2, LoopType::Yoyo, 60, 10.0f, true},
                      LoopCase{"yoyoComesBack", 2, LoopType::Yoyo, 75, 7.5f, true},
                      LoopCase{"yoyoEvenEndsOnStart", 2, LoopType::Yoyo, 120, 0.0f, false},
                      LoopCase{"yoyoOddEndsOnEnd", 3, LoopType::Yoyo, 180, 10.0f, false},
                      LoopCase{"endlessRestartAfterAHundredPasses", Tween::kEndless, LoopType::Restart, 6015, 2.5f,
                               true},
                      LoopCase{"endlessYoyoForwardPass", Tween::kEndless, LoopType::Yoyo, 6015, 2.5f, true},
                      LoopCase{"endlessYoyoBackwardPass", Tween::kEndless, LoopType::Yoyo, 6075, 7.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillingAnEndlessTweenWithCompletionEndsItsCurrentPass) {
    int completions = 0;
    Tween tween = FloatTo(10.0f, 1.0f).SetLoops(Tween::kEndless, LoopType::Yoyo).OnComplete([&] { ++completions; });
    engine.RunFrames(75);  // on the way back
    tween.Kill(true);
    // The second pass of a yoyo runs from 10 to 0, so completing it lands on 0, not on the end
    // value.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
    tween.Kill(true);  // stale: harmless
    EXPECT_EQ(completions, 1);
}

// ---- killing -----------------------------------------------------------------------------

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TweenKillTest, KillByTargetEndsOnlyThatTargetsTweens) {
    const bool complete = GetParam();
    float a = 0.0f, b = 0.0f;
    int aDone = 0, bDone = 0;
    FloatTo(10.0f, 1.0f, &a).OnComplete([&] { ++aDone; });
    // A second tween on the same target, without a callback: the kill must find both, while aDone
    // counts one at most.
    FloatTo(-10.0f, 1.0f, &a);
    FloatTo(10.0f, 1.0f, &b).OnComplete([&] { ++bDone; });
    engine.RunFrames(30);

    EXPECT_EQ(tweens.Kill(&a, complete), 2);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&b));
    // With completion the tweens take their end values in the order they were made.
    const float aAfterKill = a;
    if (complete) {
        // The tween to -10 was made last, so it writes last and its value stays.
        EXPECT_EQ(a, -10.0f);
    }
    EXPECT_EQ(aDone, complete ? 1 : 0);

    engine.RunFrames(30);
    EXPECT_EQ(a, aAfterKill);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(aDone, complete ? 1 : 0);
    // Nothing is left to find for this target, so the count is 0 in both modes.
    EXPECT_EQ(tweens.Kill(&a, complete), 0);
}

TEST_P(TweenKillTest, KillAllEndsEveryTween) {
    const bool complete = GetParam();
    float a = 0.0f, b = 0.0f;
    int done = 0;
    FloatTo(10.0f, 1.0f, &a).OnComplete([&] { ++done; });
    // Endless, yet completing it must finish: its current pass runs from 0 to 20, so b takes 20.
    FloatTo(20.0f, 2.0f, &b).SetLoops(Tween::kEndless).OnComplete([&] { ++done; });
    engine.RunFrames(30);
    const float aMid = a, bMid = b;

    EXPECT_EQ(tweens.KillAll(complete), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(a, complete ? 10.0f : aMid);
    EXPECT_EQ(b, complete ? 20.0f : bMid);
    EXPECT_EQ(done, complete ? 2 : 0);
    engine.RunFrames(60);
    EXPECT_EQ(a, complete ? 10.0f : aMid);
    EXPECT_EQ(done, complete ? 2 : 0);
}

TEST_P(TweenKillTest, KillingBeforeTheDelayEndsReadsTheStartFirst) {
    const bool complete = GetParam();
    value = 5.0f;
    FloatTo(10.0f, 1.0f).SetDelay(1.0f).SetLoops(2, LoopType::Yoyo);
    engine.RunFrames(10);
    // After 10 of the 60 delay frames no start has been read yet. Completing has to read it now,
    // or there would be no 5 for the way back to end on.
    tweens.Kill(&value, complete);
    EXPECT_EQ(value, 5.0f);  // a yoyo of two passes ends where it began; without completion nothing moved
}

// Bool supplies false and true, which become the test names "stop" and "complete".
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompleting, TweenKillTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "complete" : "stop"; });

TEST_F(TweenTest, SceneObjectAndItsTransformAreOneTarget) {
    SceneObject& button = engine.GetSceneManager().CreateObject("btnHome");
    tweens.ShakeScale(button.GetTransform(), 0.5f, 0.1f).SetLoops(Tween::kEndless, LoopType::Yoyo);
    tweens.MoveLocal(button.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    // Both tweens were made on the transform, but they are looked up and killed through the
    // object, then looked up once more through the transform.
    EXPECT_TRUE(tweens.IsTweening(button));
    EXPECT_EQ(tweens.Kill(button), 2);
    EXPECT_FALSE(tweens.IsTweening(&button.GetTransform()));
}

// ---- killing from inside callbacks -------------------------------------------------------

TEST_F(TweenTest, UpdateCallbackKillsATweenNotYetSteppedThisFrame) {
    float a = 0.0f, b = 0.0f;
    int bUpdates = 0;
    FloatTo(10.0f, 1.0f, &a).OnUpdate([&] {
        // The tween of a was made first and steps first, so on frame 30, when a reaches 5, b's
        // tween is killed before its own step.
        if (a >= 5.0f) tweens.Kill(&b);
    });
    FloatTo(10.0f, 1.0f, &b).OnUpdate([&] { ++bUpdates; });
    engine.RunFrames(30);
    EXPECT_EQ(bUpdates, 29);  // the 30th step of b never ran
    const float bFrozen = b;
    engine.RunFrames(40);
    EXPECT_EQ(b, bFrozen);
    EXPECT_EQ(a, 10.0f);
}

TEST_F(TweenTest, TweenCompletingItselfFromItsUpdateCompletesOnce) {
    int completions = 0;
    int updates = 0;
    // Declared ahead of the assignment because the callback captures the handle by reference and
    // uses it once the frames run.
    Tween tween;
    tween = FloatTo(10.0f, 1.0f)
                .OnUpdate([&] {
                    // Killed in the middle of its own step: the end value and OnComplete must come
                    // from the kill, and the step it returns to must not complete or update again.
                    if (++updates == 3) tween.Kill(true);
                })
                .OnComplete([&] { ++completions; });
    engine.RunFrames(90);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteCallbackMayKillAllAndChainANewTween) {
    float a = 0.0f, b = 0.0f;
    int chainedDone = 0;
    FloatTo(1.0f, 0.5f, &a).OnComplete([&] {
        EXPECT_EQ(tweens.KillAll(), 1);  // b; a has ended already
        // Made while the manager is still stepping and just after KillAll, on the target whose
        // tween has just ended. It must survive both and end 30 frames later, at frame 60.
        FloatTo(3.0f, 0.5f, &a).OnComplete([&] { ++chainedDone; });
    });
    FloatTo(10.0f, 1.0f, &b);
    engine.RunFrames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    const float bFrozen = b;
    engine.RunFrames(30);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(chainedDone, 1);
    EXPECT_EQ(b, bFrozen);
}

TEST_F(TweenTest, KillWithCompletionLeavesTweensMadeByItsCallbacksRunning) {
    FloatTo(1.0f, 1.0f).OnComplete([&] { FloatTo(5.0f, 1.0f); });
    // The callback adds a tween to the same target during the kill. The count stays 1 because the
    // new tween is not part of it; otherwise a chain that renews itself could keep a kill going.
    EXPECT_EQ(tweens.Kill(&value, true), 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&value));
    engine.RunFrames(60);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    float a = 0.0f;
    // Ends on frame 6, well before the other tween, which must still reach its end at frame 30.
    // The log line carries the callback's name and the exception's text.
    FloatTo(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    FloatTo(1.0f, 0.5f, &a);
    engine.RunFrames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Tween] | OnComplete | boom"));
    EXPECT_EQ(a, 1.0f);
}

// ---- destroyed targets -------------------------------------------------------------------

TEST_F(TweenTest, DestroyedObjectEndsItsTweensSilently) {
    SceneObject& object = engine.GetSceneManager().CreateObject("panel");
    int calls = 0;
    tweens.MoveLocal(object.GetTransform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++calls; });
    tweens.ShakeScale(object.GetTransform(), 0.5f, 0.1f)
        .SetLoops(Tween::kEndless, LoopType::Yoyo)
        .OnUpdate([&] { ++calls; });
    engine.RunFrames(10);
    const int callsBefore = calls;
    // Destroy takes effect later, not at once: the object lasts through the next tween phase,
    // which accounts for one more OnUpdate call.
    engine.GetSceneManager().Destroy(object);
    engine.RunFrames(120);  // the object's memory is released meanwhile
    EXPECT_EQ(calls, callsBefore + 1);  // the update of the frame the object was still there
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Its tweens have left the list by now, so a kill by the old address finds none, even when
    // asked to complete.
    EXPECT_EQ(tweens.Kill(&object, true), 0);
}

TEST_F(TweenTest, DestroyedComponentTargetIsNeitherSetNorCompleted) {
    SceneObject& object = engine.GetSceneManager().CreateObject("music");
    Host& source = object.AddComponent<Host>();
    // Both lambdas hold a raw pointer to the component, so calling either after its destruction
    // would touch a dead object.
    Host* s = &source;
    int completions = 0;
    tweens.To(
        source, [s] { return s->volume; }, [s](float v) { s->volume = v; }, 0.0f, 1.0f)
        .OnComplete([&] { ++completions; });
    engine.RunFrames(5);
    // Destroyed without a frame in between, so the manager has had no step in which to drop the
    // tween.
    engine.GetSceneManager().DestroyImmediate(source);
    EXPECT_EQ(tweens.Kill(&source, true), 1);  // still listed, but its target has gone: no value, no callback
    EXPECT_EQ(completions, 0);
    engine.RunFrames(60);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, LinkedOwnerEndsTheTween) {
    SceneObject& owner = engine.GetSceneManager().CreateObject("owner");
    // The owner is not the target: the tween drives a plain float and ends only because the linked
    // token's object goes.
    FloatTo(10.0f, 1.0f).SetLink(owner.Token());
    engine.RunFrames(6);
    const float at = value;
    engine.GetSceneManager().Destroy(owner);
    engine.RunFrames(60);
    // At 6 frames the value is about 1, and each frame adds about 0.17. The margin allows a few
    // more steps before the destruction takes hold.
    EXPECT_NEAR(value, at, 1.0f);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ---- clocks ------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    double timeScale;
    // Makes the tween follow unscaled time, which runs on while the time scale is 0.
    bool unscaled;
    int framesToEnd;  // 0: never
};

class TweenClockTest : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClockTest, FramesUntilTheEnd) {
    const ClockCase& c = GetParam();
    engine.GetTime().timeScale = c.timeScale;
    FloatTo(10.0f, 1.0f).SetUnscaledTime(c.unscaled);
    // A tween that must not end is watched for 300 frames, five times its duration in unscaled
    // time.
    const int frames = c.framesToEnd ? c.framesToEnd : 300;
    engine.RunFrames(frames - 1);
    EXPECT_LT(value, 10.0f);
    engine.RunFrames(1);
    // One comparison covers both kinds of case: the end is reached on this frame exactly when a
    // frame count was given.
    EXPECT_EQ(value == 10.0f, c.framesToEnd != 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClockTest,
                         ::testing::Values(ClockCase{"scaled", 1.0, false, 60}, ClockCase{"halfSpeed", 0.5, false, 120},
                                           ClockCase{"frozen", 0.0, false, 0},
                                           ClockCase{"unscaledWhileFrozen", 0.0, true, 60},
                                           ClockCase{"unscaledIgnoresSpeed", 0.5, true, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the engine's manager and bad input --------------------------------------------------

TEST_F(TweenTest, EngineFindsItsOneManager) {
    EXPECT_EQ(TweenManager::For(engine), &tweens);
    float secondValue = 0.0f;
    // Declared outside the block so that the handle outlives the second manager, whose destruction
    // must end the tween.
    Tween secondTween;
    {
        TweenManager second(engine);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "[Tween] | TweenManager | the engine already has"));
        // The first manager keeps its place; a later one does not replace it.
        EXPECT_EQ(TweenManager::For(engine), &tweens);
        // Refused for For, but its tweens still run in the engine's tween phase.
        secondTween = second.To(
            &secondValue, [&] { return secondValue; }, [&](float v) { secondValue = v; }, 1.0f, 0.5f);
        engine.RunFrames(30);
        EXPECT_EQ(secondValue, 1.0f);
    }
    EXPECT_EQ(TweenManager::For(engine), &tweens);
    EXPECT_FALSE(secondTween.IsActive());
    engine.RunFrames(2);  // the gone manager's phase listener is skipped

    Engine other;
    EXPECT_EQ(TweenManager::For(other), &other.GetTweens());
    EXPECT_NE(&other.GetTweens(), &tweens);
}

TEST_F(TweenTest, HandleOutlivingItsEnginesManagerIsHarmless) {
    Tween tween;
    {
        Engine local;
        tween = local.GetTweens().To(
            &value, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    // The handle has to notice that its manager is gone, and the calls below must do nothing. The
    // value stays 0 because no frame ran on the local engine and Kill(true) completed nothing.
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);
    tween.SetEase(Ease::OutQuad);
    engine.RunFrames(70);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, BadInputIsLoggedAndRefusedOrCorrected) {
    // An empty std::function would throw when called, so the tween is refused here and an inactive
    // handle comes back.
    Tween none = tweens.To(&value, std::function<float()>{}, [&](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Tween] | To | a tween needs a getter and a setter; none made"));

    Tween instant = FloatTo(4.0f, -1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Tween] | To | duration must be 0 or more seconds; using 0"));
    // This and the two other bad settings are corrected, not refused, so the tween still runs and
    // reaches 4 on the first frame.
    instant.SetLoops(0);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[Tween] | SetLoops | loops must be at least 1"));
    instant.SetDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Tween] | SetDelay | a delay must be 0 or more seconds; using 0"));
    engine.RunFrames(1);
    EXPECT_EQ(value, 4.0f);

    instant.SetEase(Ease::OutBack);  // ended
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[Tween] | SetEase | the tween has ended or was never made; nothing changed"));
    // A handle that was never made can still be chained and killed without effect.
    Tween().OnComplete([] {}).Kill();
}

TEST_F(TweenTest, RecycledSlotDoesNotAnswerToAnOldHandle) {
    // Zero duration ends it on the first frame, which frees its slot for the next tween.
    Tween first = FloatTo(1.0f, 0.0f);
    engine.RunFrames(1);
    Tween second = FloatTo(2.0f, 1.0f);
    EXPECT_FALSE(first.IsActive());
    // If the old handle matched by slot alone, this would kill the second tween.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
}

}  // namespace
}  // namespace bopper
