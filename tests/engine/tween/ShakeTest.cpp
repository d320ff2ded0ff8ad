// Shakes: the seeded path (bounds, fading, repeatability) and scale shakes on a transform, which
// always come back to the scale they started from.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/ShakePath.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bopper {
namespace {

// Samples shake paths directly, with no engine, as functions of their settings, their seed and the
// fraction of the way from 0 to 1. The later tests run the same kind of shake on a transform,
// frame by frame, where 0.5 s takes 30 frames. Both halves rest on one rule: the offset is exactly
// zero at both ends, so a finished or turning shake leaves the scale where it began.
float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(ShakePathTest, StaysWithinStrengthPerAxisAndIsZeroAtBothEnds) {
    const Vector3 strength{0.1f, 0.4f, 0.02f};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const ShakePath path(0.5f, strength, 10, 90.0f, false, seed);
        EXPECT_EQ(path.OffsetAt(0.0f), (Vector3{}));
        EXPECT_EQ(path.OffsetAt(1.0f), (Vector3{}));
        float largestY = 0.0f;
        for (int i = 1; i < 200; ++i) {
            const Vector3 o = path.OffsetAt(static_cast<float>(i) / 200.0f);
            // The factor leaves room for float rounding at a point that lies right on the limit.
            EXPECT_LE(std::fabs(o.x), strength.x * 1.0001f);
            EXPECT_LE(std::fabs(o.y), strength.y * 1.0001f);
            EXPECT_LE(std::fabs(o.z), strength.z * 1.0001f);
            largestY = std::max(largestY, std::fabs(o.y));
        }
        // A path that stayed at zero would pass the limits above, so some movement is required as
        // well.
        EXPECT_GT(largestY, 0.0f);
    }
}

TEST(ShakePathTest, VisitsVibratoTimesDurationPointsThatShrinkWhenFadingOut) {
    // 0.5 s at 10 swings a second: 5 segments, points at fifths of the way.
    const float s = 0.1f;
    const ShakePath steady(0.5f, {s, s, s}, 10, 90.0f, false, 7);
    const ShakePath fading(0.5f, {s, s, s}, 10, 90.0f, true, 7);
    ASSERT_EQ(steady.SegmentCount(), 5);
    for (int i = 1; i < 5; ++i) {
        const float at = static_cast<float>(i) / 5.0f;
        EXPECT_NEAR(Length(steady.OffsetAt(at)), s, 1e-5f) << i;
        // With fading, the point at i = 2 has length 0.1 * 3 / 5 = 0.06, while the steady path
        // keeps the full 0.1 there.
        EXPECT_NEAR(Length(fading.OffsetAt(at)), s * static_cast<float>(5 - i) / 5.0f, 1e-5f) << i;
    }
}

TEST(ShakePathTest, WithoutRandomnessEachSwingIsOppositeTheLast) {
    // One second at 4 swings a second puts the points at quarters, so 0.25 and 0.5 are
    // neighbouring swings.
    const ShakePath path(1.0f, {1.0f, 1.0f, 1.0f}, 4, 0.0f, false, 99);
    const Vector3 first = path.OffsetAt(0.25f);
    const Vector3 second = path.OffsetAt(0.5f);
    EXPECT_NEAR(first.x, -second.x, 1e-5f);
    EXPECT_NEAR(first.y, -second.y, 1e-5f);
    // Exactly zero although the z strength is 1: without randomness the swing stays in the x-y
    // plane.
    EXPECT_EQ(first.z, 0.0f);
}

TEST(ShakePathTest, SameSeedSamePathOtherSeedOtherPath) {
    const ShakePath a(0.5f, {0.1f, 0.1f, 0.1f}, 10, 90.0f, true, 42);
    const ShakePath b(0.5f, {0.1f, 0.1f, 0.1f}, 10, 90.0f, true, 42);
    const ShakePath c(0.5f, {0.1f, 0.1f, 0.1f}, 10, 90.0f, true, 43);
    int differing = 0;
    for (int i = 1; i < 50; ++i) {
        const float at = static_cast<float>(i) / 50.0f;
        EXPECT_EQ(a.OffsetAt(at), b.OffsetAt(at));
        // Differences are counted, not demanded at each sample, because two paths may cross; more
        // than 40 of the 49 must differ.
        if (!(a.OffsetAt(at) == c.OffsetAt(at))) ++differing;
    }
    EXPECT_GT(differing, 40);
}

TEST(ShakePathTest, OddSettingsGiveAQuietOrBoundedShake) {
    const ShakePath none(0.0f, {1.0f, 1.0f, 1.0f}, 0, 500.0f, true, 1);
    // No duration and no vibrato still give two segments, which leaves one point between the ends.
    EXPECT_EQ(none.SegmentCount(), 2);
    // NaN and infinite strengths count as zero, and a negative one is limited by its size, here
    // 0.5.
    const ShakePath bad(NAN, {NAN, -0.5f, INFINITY}, -3, NAN, false, 1);
    for (int i = 0; i <= 10; ++i) {
        const Vector3 o = bad.OffsetAt(static_cast<float>(i) / 10.0f);
        EXPECT_EQ(o.x, 0.0f);
        EXPECT_LE(std::fabs(o.y), 0.5f);
        EXPECT_EQ(o.z, 0.0f);
    }
}

class ScaleShakeTest : public ::testing::Test {
protected:
    // Must stay the first member: the two references below are bound from it, and members are
    // initialised in the order they are declared.
    Engine engine;
    TweenManager& tweens = engine.GetTweens();
    Transform& button = engine.GetSceneManager().CreateObject("btnHome").GetTransform();
    // Differs from a scale of 1 in x and y, so a shake that reset the scale to 1 would be caught.
    const Vector3 start{1.2f, 0.8f, 1.0f};

    void SetUp() override { button.localScale = start; }
};

TEST_F(ScaleShakeTest, ShakesAroundTheStartAndEndsOnItExactly) {
    int completions = 0;
    tweens.ShakeScale(button, 0.5f, 0.1f, 10, 90.0f, true).OnComplete([&] { ++completions; });
    bool moved = false;
    for (int frame = 1; frame < 30; ++frame) {
        engine.RunFrames(1);
        const Vector3 d = button.localScale - start;
        moved = moved || Length(d) > 0.01f;
        EXPECT_LE(std::fabs(d.x), 0.1001f);
        EXPECT_LE(std::fabs(d.y), 0.1001f);
    }
    EXPECT_TRUE(moved);
    engine.RunFrames(1);
    EXPECT_EQ(button.localScale, start);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScaleShakeTest, EndlessYoyoShakeIsBackAtTheStartAtEveryTurnAndWhenCompleted) {
    // Forward and backward passes both finish at an end of the path, where the offset is zero, so
    // the scale is exact after each 30 frames.
    Tween shake = tweens.ShakeScale(button, 0.5f, 0.1f, 10, 90.0f, true).SetLoops(Tween::kEndless, LoopType::Yoyo);
    for (int pass = 1; pass <= 6; ++pass) {
        engine.RunFrames(29);
        EXPECT_FALSE(button.localScale == start) << pass;
        engine.RunFrames(1);
        EXPECT_EQ(button.localScale, start) << pass;
    }
    engine.RunFrames(13);
    shake.Kill(true);
    EXPECT_EQ(button.localScale, start);
}

TEST_F(ScaleShakeTest, SeededShakesRepeatExactly) {
    // Each recording has its own engine, so no random state carries over. The manager's seed is
    // set before the shake is made, the tween's own seed after it but before the first frame.
    auto record = [&](std::uint64_t seed, bool perTween) {
        Engine e;
        TweenManager& m = e.GetTweens();
        Transform& t = e.GetSceneManager().CreateObject("title").GetTransform();
        if (!perTween) m.SeedShakes(seed);
        Tween shake = m.ShakeScale(t, 0.5f, 0.07f);
        if (perTween) shake.SetShakeSeed(seed);
        std::vector<Vector3> scales;
        for (int i = 0; i < 30; ++i) {
            e.RunFrames(1);
            scales.push_back(t.localScale);
        }
        return scales;
    };
    EXPECT_EQ(record(5, false), record(5, false));
    EXPECT_EQ(record(5, true), record(5, true));
    EXPECT_NE(record(5, false), record(6, false));
    EXPECT_NE(record(5, true), record(6, true));
}

}  // namespace
}  // namespace bopper
