// TimeStretcher: with the pitch kept, the sound heard lines up with the read position at every
// practice speed (clicks found where the speed puts them, to within a few milliseconds), from the
// start and after a seek.
#include "engine/audio/AudioClip.h"
#include "engine/audio/TimeStretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace bopper {
namespace {

constexpr int kRate = 44100;

class StretchAlignmentTest : public ::testing::TestWithParam<double> {};

TEST_P(StretchAlignmentTest, ClicksArriveWhereTheSpeedPutsThem) {
    const double speed = GetParam();
    // 40 ms bursts of 1 kHz every 0.37 s (a period that meets the stretch's sequences at every phase;
    // long enough that speeding up never skips one whole).
    std::vector<float> samples(kRate * 6, 0.0f);
    std::vector<double> clicks;
    for (double at = 0.3; at < 5.5; at += 0.37) {
        clicks.push_back(at + 0.02);  // the burst's middle
        const auto first = static_cast<std::size_t>(at * kRate);
        for (int i = 0; i < kRate / 25; ++i)
            samples[first + i] = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate));
    }
    const auto clip = std::make_shared<AudioClip>("clicks", kRate, 1, samples);

    for (const double seek : {0.0, 0.1, 0.25}) {
        TimeStretcher stretcher(kRate, 2, 512);
        stretcher.SetClip(clip);
        stretcher.SetSpeed(speed, true);
        stretcher.Seek(seek);
        std::vector<float> heard, block(1024 * 2);
        while (heard.size() < static_cast<std::size_t>((6.0 - seek) / speed * kRate)) {
            stretcher.Render(block, 1.0f);
            for (std::size_t f = 0; f < 1024; ++f) heard.push_back(block[2 * f]);
        }
        // Each click's energy centre against where it belongs in the output.
        double sum = 0.0;
        int found = 0;
        for (const double click : clicks) {
            if (click < seek + 0.15) continue;  // the stretch's first sequence fades in
            const double expected = (click - seek) / speed * kRate;
            const double half = 0.075 / speed * kRate;
            const auto lo = static_cast<std::size_t>(expected - half), hi = static_cast<std::size_t>(expected + half);
            if (hi >= heard.size()) continue;
            double energy = 0.0, moment = 0.0;
            for (std::size_t i = lo; i < hi; ++i) {
                energy += heard[i] * heard[i];
                moment += heard[i] * heard[i] * static_cast<double>(i);
            }
            ASSERT_GT(energy, 1e-3) << "click at " << click << " s not heard";
            sum += (moment / energy - expected) * 1000.0 / kRate;
            ++found;
        }
        ASSERT_GT(found, 10);
        EXPECT_NEAR(sum / found, 0.0, 4.0) << "speed " << speed << ", seek " << seek << " (mean ms)";
    }
}

INSTANTIATE_TEST_SUITE_P(PracticeSpeeds, StretchAlignmentTest, ::testing::Values(0.5, 0.75, 1.25, 1.5));

}  // namespace
}  // namespace bopper
