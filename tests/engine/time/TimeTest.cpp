// Frame times: scaled and unscaled time, the time scale, the delta cap, and the exact virtual frame clock.
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace bopper {
namespace {

// One Tick with the scale set just before it, and the times it must produce. Every value is a
// multiple of 1/8, so the sums are exact and EXPECT_EQ is fair.
struct Step {
    double clock;
    double scale;
    double time, deltaTime, unscaledTime, unscaledDeltaTime;
};

void RunSteps(Time& t, const Step* steps, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Step& s = steps[i];
        t.timeScale = s.scale;
        t.Tick(s.clock);
        SCOPED_TRACE(testing::Message() << "step " << i << " (clock " << s.clock << ")");
        EXPECT_EQ(t.time, s.time);
        EXPECT_EQ(t.deltaTime, s.deltaTime);
        EXPECT_EQ(t.unscaledTime, s.unscaledTime);
        EXPECT_EQ(t.realtimeSinceStartup, s.unscaledTime);
        EXPECT_EQ(t.unscaledDeltaTime, s.unscaledDeltaTime);
        EXPECT_EQ(t.frameCount, static_cast<std::int64_t>(i + 1));
    }
}

TEST(Time, ScaleFreezesSlowsAndSpeedsScaledTimeOnly) {
    Time t;
    t.Reset(10.0);  // times count from the clock reading at start-up
    const Step steps[] = {
        {10.25, 1.0, 0.25, 0.25, 0.25, 0.25},
        {10.50, 0.0, 0.25, 0.00, 0.50, 0.25},   // frozen
        {10.75, 0.0, 0.25, 0.00, 0.75, 0.25},
        {11.00, 2.0, 0.75, 0.50, 1.00, 0.25},   // the new scale applies to this frame's delta
        {11.25, 0.5, 0.875, 0.125, 1.25, 0.25},
        {11.50, -3.0, 0.875, 0.0, 1.50, 0.25},  // negative counts as 0
        {11.75, 1.0, 1.125, 0.25, 1.75, 0.25},
    };
    RunSteps(t, steps, std::size(steps));
}

TEST(Time, LongRealDeltaIsCappedForScaledTimeOnly) {
    Time t;
    t.maximumDeltaTime = 0.25;
    t.Reset(0.0);
    const Step steps[] = {
        {0.25, 1.0, 0.25, 0.25, 0.25, 0.25},   // exactly the cap: not capped
        {2.25, 1.0, 0.50, 0.25, 2.25, 2.00},   // a stall: game time moves by the cap only
        {2.50, 1.0, 0.75, 0.25, 2.50, 0.25},   // and goes on from there, behind real time
        {4.50, 0.5, 0.875, 0.125, 4.50, 2.00}, // the cap is scaled as well
        {4.50, 1.0, 0.875, 0.0, 4.50, 0.0},    // a repeated reading is a frame of no time
        {3.00, 1.0, 0.875, 0.0, 4.50, 0.0},    // a clock that runs backwards moves nothing back
        {4.75, 1.0, 1.125, 0.25, 4.75, 0.25},
    };
    RunSteps(t, steps, std::size(steps));
}

TEST(Time, NonFiniteScaleCountsAsZeroAndDoesNotPoisonLaterFrames) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        Time t;
        t.Reset(0.0);
        const Step steps[] = {
            {0.25, 1.0, 0.25, 0.25, 0.25, 0.25},
            {0.50, bad, 0.25, 0.0, 0.50, 0.25},
            {0.75, 1.0, 0.50, 0.25, 0.75, 0.25},
        };
        RunSteps(t, steps, std::size(steps));
    }
}

TEST(Time, ResetStartsAgainFromTheNewReading) {
    Time t;
    t.Reset(0.0);
    t.Tick(0.25);
    t.Tick(0.5);
    t.Reset(100.0);
    EXPECT_EQ(t.frameCount, 0);
    EXPECT_EQ(t.time, 0.0);
    t.Tick(100.125);
    EXPECT_EQ(t.frameCount, 1);
    EXPECT_EQ(t.time, 0.125);
    EXPECT_EQ(t.unscaledTime, 0.125);
}

// Frame n of a headless run reads exactly n / fps, however long the run: no error accumulates.
TEST(Time, HeadlessFramesReadExactMultiplesOfTheFramePeriod) {
    struct Case {
        int fps;
        std::int64_t frames;
        double endTime;
    };
    const Case cases[] = {{60, 3600, 60.0}, {144, 144 * 3600, 3600.0}, {7, 7 * 1000, 1000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        HeadlessPlatform platform(c.fps);
        Engine engine(platform);
        const Time& t = engine.GetTime();
        std::int64_t wrong = 0;
        for (std::int64_t n = 1; n <= c.frames; ++n) {
            engine.StepFrame();
            const double expected = static_cast<double>(n) / c.fps;
            if (t.time != expected || t.unscaledTime != expected || t.frameCount != n) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(t.time, c.endTime);
        EXPECT_EQ(t.unscaledTime, c.endTime);
        EXPECT_EQ(t.frameCount, c.frames);
        EXPECT_NEAR(t.deltaTime, 1.0 / c.fps, 1e-12);
    }
}

TEST(Time, ScaleChangedBetweenHeadlessFrames) {
    HeadlessPlatform platform(60);
    Engine engine(platform);
    Time& t = engine.GetTime();
    engine.RunFrames(60);
    t.timeScale = 0.0;
    engine.RunFrames(60);
    EXPECT_EQ(t.time, 1.0);
    EXPECT_EQ(t.unscaledTime, 2.0);
    EXPECT_EQ(t.deltaTime, 0.0);
    t.timeScale = 0.5;
    engine.RunFrames(120);
    EXPECT_DOUBLE_EQ(t.time, 2.0);
    EXPECT_EQ(t.unscaledTime, 4.0);
    EXPECT_NEAR(t.deltaTime, 0.5 / 60, 1e-12);
    EXPECT_EQ(t.frameCount, 240);
}

TEST(VirtualClock, NeverRunsBackwards) {
    VirtualClock clock(5.0);
    clock.Set(4.0);
    clock.Advance(-1.0);
    EXPECT_EQ(clock.Now(), 5.0);
    clock.Advance(0.5);
    clock.Set(7.25);
    EXPECT_EQ(clock.Now(), 7.25);
}

TEST(RealClock, MovesForwardAndNeverBackwards) {
    const RealClock clock;
    double previous = clock.Now();
    EXPECT_GE(previous, 0.0);
    const double first = previous;
    bool backwards = false;
    // Read until the clock has visibly moved; the bound only keeps a broken clock from hanging.
    for (int i = 0; i < 50'000'000 && previous == first; ++i) {
        const double now = clock.Now();
        backwards = backwards || now < previous;
        previous = now;
    }
    for (int i = 0; i < 10'000; ++i) {
        const double now = clock.Now();
        backwards = backwards || now < previous;
        previous = now;
    }
    EXPECT_FALSE(backwards);
    EXPECT_GT(previous, first);
}

}  // namespace
}  // namespace bopper
