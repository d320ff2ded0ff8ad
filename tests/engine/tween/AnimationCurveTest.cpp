// AnimationCurve: values at and between keys, outside them, and the keys' order.
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsOutsideThem) {
    const AnimationCurve line = AnimationCurve::Linear(0.5f, 2.0f, 1.5f, 4.0f);
    struct Case {
        float time, value;
    };
    for (const Case c : {Case{-1.0f, 2.0f}, Case{0.5f, 2.0f}, Case{0.75f, 2.5f}, Case{1.0f, 3.0f}, Case{1.5f, 4.0f},
                         Case{9.0f, 4.0f}}) {
        EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-5f) << c.time;
    }
    EXPECT_FLOAT_EQ(line.Duration(), 1.0f);
    // Flat ends: half-way is half-way, a quarter of the way is less than a quarter.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);
}

TEST(AnimationCurve, KeysStayInOrderAndASingleKeyHasNoDuration) {
    AnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    curve.AddKey({1.0f, 5.0f});
    EXPECT_FLOAT_EQ(curve.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 5.0f);
    curve.AddKey({0.0f, 1.0f});
    curve.AddKey({1.0f, 7.0f});  // replaces the key at 1
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_FLOAT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 7.0f);
}

}  // namespace
}  // namespace bopper
