// The jump arc: its ends, its peak, and a jump height below zero.
#include "corelib/Parabol.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace com::vellum {
namespace {

struct ArcCase {
    float hA, hB, hJump;
    float peak;  // the highest point of the arc
};

TEST(ParabolTest, StartsAndLandsWhereAskedAndPeaksAboveTheHigherEnd) {
    for (const ArcCase c : {ArcCase{0, 0, 1, 1}, ArcCase{0, 2, 1, 3}, ArcCase{2, 0, 1, 3}, ArcCase{-1, 4, 0.5f, 4.5f},
                            ArcCase{3, 3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.hA << " -> " << c.hB << " jump " << c.hJump);
        const Parabol arc = Parabol::Calculate(c.hA, c.hB, c.hJump);
        EXPECT_FLOAT_EQ(arc.GetY(0.0f), c.hA);
        EXPECT_NEAR(arc.GetY(1.0f), c.hB, 1e-5f);
        // The vertex of y0 + v0 t + g t²/2 is at t = -v0 / g.
        const float top = arc.g != 0.0f ? std::clamp(-arc.v0 / arc.g, 0.0f, 1.0f) : 0.0f;
        EXPECT_NEAR(arc.GetY(top), c.peak, 1e-5f);
    }
}

TEST(ParabolTest, AnEvenJumpOfOne) {
    const Parabol arc = Parabol::Calculate(0, 0, 1);
    EXPECT_FLOAT_EQ(arc.v0, 4.0f);
    EXPECT_FLOAT_EQ(arc.g, -8.0f);
    EXPECT_FLOAT_EQ(arc.GetY(0.5f), 1.0f);
}

TEST(ParabolTest, ANegativeJumpIsTakenAsZero) {
    bopper::LogCapture log;
    const Parabol arc = Parabol::Calculate(0, 2, -5);
    EXPECT_EQ(log.Count(bopper::LogLevel::Warning), 1);
    EXPECT_NEAR(arc.GetY(1.0f), 2.0f, 1e-5f) << "the arc still lands, instead of being NaN";
    EXPECT_FLOAT_EQ(arc.GetY(0.0f), 0.0f);
}

}  // namespace
}  // namespace com::vellum
