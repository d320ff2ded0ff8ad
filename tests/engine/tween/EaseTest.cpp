// Ease: the curves' values at chosen points, their exact ends, and reading them by name.
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bopper {
namespace {

// Compares easing curves with a table of sampled values, then checks what all curves share by
// walking the enum's integer values. Those walks run from 0 to InOutBounce, so they need
// enumerators without gaps and that one last; a curve added after it would go unchecked. Names are
// tested by round trip, by looser spellings and by the logged fallback to Linear.
struct Point {
    Ease ease;
    float t;
    float expected;
};

class EaseValueTest : public ::testing::TestWithParam<Point> {};

TEST_P(EaseValueTest, MatchesTheStandardEquation) {
    const Point& p = GetParam();
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

// Many rows can be derived from one another. An out curve is its in curve turned round, so
// InBounce at 0.5 is 1 - 0.765625 = 0.234375. An in-out curve is the in curve at half size for its
// first half, so InOutBounce at 0.25 is 0.234375 / 2 = 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(Point{Ease::Linear, 0.25f, 0.25f},
                      Point{Ease::InSine, 0.5f, 0.29289322f}, Point{Ease::OutSine, 0.5f, 0.70710678f},
                      Point{Ease::InOutSine, 0.25f, 0.14644661f}, Point{Ease::InOutSine, 0.5f, 0.5f},
                      Point{Ease::InQuad, 0.5f, 0.25f}, Point{Ease::OutQuad, 0.5f, 0.75f},
                      Point{Ease::InOutQuad, 0.25f, 0.125f}, Point{Ease::InOutQuad, 0.75f, 0.875f},
                      Point{Ease::InCubic, 0.5f, 0.125f}, Point{Ease::OutCubic, 0.5f, 0.875f},
                      Point{Ease::InOutCubic, 0.25f, 0.0625f}, Point{Ease::InOutCubic, 0.75f, 0.9375f},
                      Point{Ease::InQuart, 0.5f, 0.0625f}, Point{Ease::OutQuart, 0.5f, 0.9375f},
                      Point{Ease::InOutQuart, 0.25f, 0.03125f},
                      Point{Ease::InQuint, 0.5f, 0.03125f}, Point{Ease::OutQuint, 0.5f, 0.96875f},
                      Point{Ease::InOutQuint, 0.75f, 0.984375f},
                      Point{Ease::InExpo, 0.5f, 0.03125f}, Point{Ease::OutExpo, 0.5f, 0.96875f},
                      Point{Ease::InOutExpo, 0.25f, 0.015625f}, Point{Ease::InOutExpo, 0.75f, 0.984375f},
                      Point{Ease::InCirc, 0.5f, 0.13397460f}, Point{Ease::OutCirc, 0.5f, 0.86602540f},
                      Point{Ease::InOutCirc, 0.25f, 0.06698730f}, Point{Ease::InOutCirc, 0.75f, 0.93301270f},
                      // Back overshoots: below 0 on the way in, above 1 on the way out.
                      Point{Ease::InBack, 0.5f, -0.0876975f}, Point{Ease::OutBack, 0.5f, 1.0876975f},
                      Point{Ease::InOutBack, 0.25f, -0.0996818f},
                      Point{Ease::InElastic, 0.5f, -0.015625f}, Point{Ease::OutElastic, 0.5f, 1.015625f},
                      Point{Ease::InOutElastic, 0.25f, 0.0119694f}, Point{Ease::InOutElastic, 0.75f, 0.9880306f},
                      // Each of the four arcs of the bounce.
                      Point{Ease::OutBounce, 0.2f, 0.3025f}, Point{Ease::OutBounce, 0.5f, 0.765625f},
                      Point{Ease::OutBounce, 0.9f, 0.988125f}, Point{Ease::OutBounce, 0.95f, 0.98453125f},
                      Point{Ease::InBounce, 0.5f, 0.234375f}, Point{Ease::InOutBounce, 0.25f, 0.1171875f},
                      Point{Ease::InOutBounce, 0.75f, 0.8828125f}));

TEST(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOneExactlyAndClampsOutside) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Exact equality is asked for because some equations miss their ends: InExpo as 2^(10(t -
        // 1)) gives 0.03125 at 0.5, as in the table, but about 0.001 at 0. The ends therefore need
        // handling of their own.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 3.0f), 1.0f) << EaseName(ease);
        // NaN compares false with everything, so it can slip through a clamp made of plain
        // comparisons. It must count as the start.
        EXPECT_EQ(EvaluateEase(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(ease);
        // Close to the ends the curves approach them (no jump at the last step of a tween).
        EXPECT_NEAR(EvaluateEase(ease, 0.9999f), 1.0f, 0.02f) << EaseName(ease);
    }
}

TEST(EaseNames, EveryNameReadsBackAsItsCurve) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // This also fails if two curves share a name, since one of them would read back as the
        // other.
        EXPECT_EQ(ParseEase(EaseName(ease)), ease) << EaseName(ease);
    }
}

// Case, hyphens, underscores and spaces make no difference, and long family names such as
// "quadratic" stand for the short ones. A direction without a family, a family without a
// direction, or one letter too many is refused.
TEST(EaseNames, ReadsOtherSpellingsAndRefusesUnknownOnes) {
    struct Spelling {
        const char* text;
        // Holds nullopt where the text must be refused.
        std::optional<Ease> ease;
    };
    const Spelling cases[] = {
        {"in-out-cubic", Ease::InOutCubic}, {"out-quadratic", Ease::OutQuad},   {"OUTBOUNCE", Ease::OutBounce},
        {"in_out_sine", Ease::InOutSine},   {"in sinusoidal", Ease::InSine},   {"outExponential", Ease::OutExpo},
        {"InOutCircular", Ease::InOutCirc}, {"in-quartic", Ease::InQuart},     {"outquintic", Ease::OutQuint},
        {"linear", Ease::Linear},           {"", std::nullopt},                {"InOut", std::nullopt},
        {"quadratic", std::nullopt},        {"OutQuadd", std::nullopt},        {"wobble", std::nullopt},
    };
    for (const Spelling& c : cases) EXPECT_EQ(ParseEase(c.text), c.ease) << '"' << c.text << '"';
}

TEST(EaseNames, UnknownNameFallsBackToLinearWithAWarning) {
    LogCapture log;
    EXPECT_EQ(EaseFromName("InOutWobble"), Ease::Linear);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Tween] | EaseFromName | unknown ease \"InOutWobble\"; using Linear"));
    EXPECT_EQ(EaseFromName("out-cubic"), Ease::OutCubic);
    // Still 1 after the second call: a name that is known adds no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace bopper
