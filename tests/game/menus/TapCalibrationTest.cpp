// The calibration's arithmetic: a tap's offset from the nearest beat, the warm-up taps dropped,
// outliers beyond three median absolute deviations dropped, the median of the rest with its spread,
// and too few taps giving no estimate.
#include "menus/TapCalibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace bopper {
namespace {

TEST(TapCalibration, ATapsOffsetIsFromTheNearestBeatOfTheRun) {
    TapCalibration taps(1.0, 0.6, 4);  // beats at 1.0, 1.6, 2.2, 2.8
    struct Case {
        double time;
        int beat;
    };
    for (const Case& c : {Case{1.0, 0}, Case{1.29, 0}, Case{1.31, 1}, Case{0.2, 0}, Case{2.75, 3}, Case{4.0, 3}})
        EXPECT_EQ(taps.NearestBeat(c.time), c.beat) << c.time;
    taps.Tap(1.62);
    taps.Tap(2.17);
    taps.Tap(0.9);
    EXPECT_EQ(taps.Taps(), 3);
}

TEST(TapCalibration, TheEstimateIsTheMedianOfTheSteadyTaps) {
    struct Case {
        const char* name;
        std::vector<double> offsets;  // in the order tapped, seconds
        bool valid;
        double offset;
        int kept;
        int dropped;
    };
    const std::vector<double> steady{0.040, 0.042, 0.038, 0.041, 0.039, 0.040, 0.043, 0.037};
    auto withWarmUp = [&](std::vector<double> rest) {
        std::vector<double> all{-0.2, 0.25, 0.1, -0.15};  // finding the beat
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    auto plus = [](std::vector<double> a, std::vector<double> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"steady taps after the warm-up", withWarmUp(steady), true, 0.040, 8, 0},
        {"a stumble and a double press are dropped", withWarmUp(plus(steady, {0.21, -0.12})), true, 0.040, 8, 2},
        {"identical taps keep each other", withWarmUp(std::vector<double>(8, 0.150)), true, 0.150, 8, 0},
        {"early taps give a negative offset", withWarmUp({-0.02, -0.021, -0.019, -0.02, -0.022, -0.018, -0.02, -0.02}),
         true, -0.020, 8, 0},
        {"an even count takes the middle two", withWarmUp(plus(steady, {0.044, 0.036})), true, 0.040, 10, 0},
        {"too few taps after the warm-up", withWarmUp({0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04}), false, 0.0, 7, 0},
        {"only the warm-up", {0.04, 0.04, 0.04, 0.04}, false, 0.0, 0, 0},
        {"no taps", {}, false, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TapCalibration::Estimate e = TapCalibration::FromOffsets(c.offsets);
        EXPECT_EQ(e.valid, c.valid);
        EXPECT_EQ(e.kept, c.kept);
        EXPECT_EQ(e.dropped, c.dropped);
        if (c.valid) {
            EXPECT_NEAR(e.offset, c.offset, 1e-9);
        }
    }
    const TapCalibration::Estimate e = TapCalibration::FromOffsets(withWarmUp(steady));
    EXPECT_NEAR(e.spread, 0.00187, 0.00001) << "the kept taps' standard deviation";
}

}  // namespace
}  // namespace bopper
