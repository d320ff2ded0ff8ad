// DeviceClock against simulated sound cards whose true position is known: the answer never goes
// backwards nor past the frames handed over, stays within a millisecond of what is heard through
// jittered wake-ups, coarse report clocks, off-rate cards and stalls, and does not drift over a song;
// it slews towards a changed report instead of stepping, and holds through a stall.
#include "engine/audio/DeviceClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace bopper {
namespace {

struct DeviceCase {
    const char* name;
    int frequency;
    int bufferFrames;
    // Buffers queued ahead of the speaker when the device has just taken one; reported as its latency.
    int queuedBuffers;
    // The card's true rate against its nominal one, in parts per million.
    double ppm;
    // Each wake-up comes this many seconds early or late (uniformly), around the moment a buffer drained.
    double wakeJitter;
    // 0: reports carry the exact wake-up time; otherwise the nearest multiple of this many seconds.
    double reportQuantum;
    // The output thread stops calling back from `stallAt` (seconds into the song) for `stallSeconds`.
    double stallAt = 0.0;
    double stallSeconds = 0.0;
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

// A card that plays at an exact rate whenever it has frames, and an output thread that hands it one
// buffer each time one has drained (at once while it refills after starting or running dry).
class SimulatedCard {
public:
    SimulatedCard(const DeviceCase& c, double start, std::uint32_t seed)
        : _case(c),
          _rate(c.frequency * (1.0 + c.ppm * 1e-6)),
          _buffer(c.bufferFrames),
          _start(start),
          _nextWake(start),
          _rng(seed),
          _jitter(-c.wakeJitter, c.wakeJitter) {}

    // Runs the wake-ups due by `time`, each reporting to `clock`.
    void RunUntil(double time, DeviceClock& clock) {
        while (_nextWake <= time) Wake(_nextWake, clock);
    }
    // Frames that have reached the speaker at `time` (not before the last wake-up).
    double Heard(double time) const {
        if (_handed == 0) return 0.0;
        return std::min(static_cast<double>(_handed), _anchorHeard + _rate * (time - _anchorTime));
    }
    std::int64_t Handed() const { return _handed; }

private:
    void Wake(double time, DeviceClock& clock) {
        const double heard = Heard(time);
        if (heard >= static_cast<double>(_handed)) {
            // Starting, or ran dry: the card plays again from now.
            _anchorTime = time;
            _anchorHeard = heard;
        }
        _handed += _buffer;
        const double q = _case.reportQuantum;
        const double reported = q > 0.0 ? std::round(time / q) * q : time;
        clock.Report(_handed, reported, static_cast<double>(_case.queuedBuffers * _buffer) / _case.frequency);

        const double keep = static_cast<double>((_case.queuedBuffers - 1) * _buffer);
        double next = time + 1e-4;
        if (static_cast<double>(_handed) - Heard(time) > keep + 0.5) {
            const double drained = _anchorTime + (static_cast<double>(_handed) - keep - _anchorHeard) / _rate;
            next = std::max(next, drained + _jitter(_rng));
        }
        const double stallFrom = _start + _case.stallAt;
        if (_case.stallSeconds > 0.0 && next >= stallFrom && next < stallFrom + _case.stallSeconds)
            next = stallFrom + _case.stallSeconds;
        _nextWake = next;
    }

    const DeviceCase& _case;
    double _rate;
    std::int64_t _buffer;
    std::int64_t _handed = 0;
    double _anchorTime = 0.0;
    double _anchorHeard = 0.0;
    double _start;
    double _nextWake;
    std::mt19937 _rng;
    std::uniform_real_distribution<double> _jitter;
};

class DeviceClockOnACard : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceClockOnACard, HearsTheCardWithinAMillisecondForAWholeSong) {
    const DeviceCase& c = GetParam();
    constexpr double kStart = 1000.0;  // the high-resolution clock's origin is arbitrary
    constexpr double kSong = 600.0;
    constexpr double kSettle = 2.0;    // after the first report and after a stall
    constexpr int kFps = 60;

    SimulatedCard card(c, kStart, 7);
    DeviceClock clock(c.frequency);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> frameJitter(-0.002, 0.002);

    std::vector<double> errors;  // milliseconds, absolute
    double lastMinute = 0.0;     // signed sum, milliseconds
    int lastMinuteFrames = 0;
    int backwards = 0;
    int ahead = 0;
    double previous = 0.0;
    for (int frame = 0; frame < kSong * kFps; ++frame) {
        const double time = kStart + static_cast<double>(frame) / kFps + frameJitter(rng);
        card.RunUntil(time, clock);
        const double heard = clock.Heard(time);
        backwards += heard < previous;
        ahead += heard > static_cast<double>(card.Handed());
        previous = heard;

        const double since = time - kStart;
        const bool settling = since < kSettle || (c.stallSeconds > 0.0 && since >= c.stallAt + c.stallSeconds &&
                                                  since < c.stallAt + c.stallSeconds + kSettle);
        if (settling) continue;
        const double error = (heard - card.Heard(time)) / c.frequency * 1000.0;
        errors.push_back(std::abs(error));
        if (since >= kSong - 60.0) {
            lastMinute += error;
            ++lastMinuteFrames;
        }
    }
    EXPECT_EQ(backwards, 0) << "frames on which the clock went backwards";
    EXPECT_EQ(ahead, 0) << "frames on which the clock passed the frames handed over";
    std::sort(errors.begin(), errors.end());
    const double p99 = errors[errors.size() * 99 / 100];
    EXPECT_LE(p99, 1.0) << "99% of frames within 1 ms";
    EXPECT_LE(errors.back(), 3.0) << "every frame within 3 ms";
    EXPECT_LE(std::abs(lastMinute / lastMinuteFrames), 0.25) << "mean error over the song's last minute (drift)";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceClockOnACard,
    ::testing::Values(
        DeviceCase{"1024 frames, wake-ups 2 ms off", 44100, 1024, 2, 0.0, 0.002, 0.0},
        DeviceCase{"1024 frames, reports on a 10 ms clock", 44100, 1024, 2, 0.0, 0.002, 0.010},
        DeviceCase{"1024 frames, card 150 ppm fast, 10 ms clock", 44100, 1024, 2, 150.0, 0.002, 0.010},
        DeviceCase{"1024 frames, card 300 ppm slow", 44100, 1024, 2, -300.0, 0.002, 0.0},
        DeviceCase{"512 frames triple-buffered at 48 kHz, 10 ms clock", 48000, 512, 3, 80.0, 0.002, 0.010},
        DeviceCase{"256 frames, wake-ups 1 ms off", 44100, 256, 2, 0.0, 0.001, 0.0},
        DeviceCase{"2048 frames, card 200 ppm fast, 10 ms clock", 44100, 2048, 2, 200.0, 0.002, 0.010},
        DeviceCase{"4096 frames, card 100 ppm slow", 44100, 4096, 2, -100.0, 0.002, 0.0},
        DeviceCase{"1024 frames, stalls for a second", 44100, 1024, 2, 50.0, 0.002, 0.0, 300.0, 1.0},
        DeviceCase{"1024 frames, stalls for a second, 10 ms clock", 44100, 1024, 2, 50.0, 0.002, 0.010, 300.0, 1.0}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A device whose reports are exact: 1024 frames a buffer at 44100 Hz, one buffer of latency.
constexpr double kPeriod = 1024.0 / 44100.0;
void ReportSteadily(DeviceClock& clock, double from, int buffers, std::int64_t handedBefore = 0) {
    for (int k = 1; k <= buffers; ++k) clock.Report(handedBefore + 1024 * k, from + (k - 1) * kPeriod, kPeriod);
}

TEST(DeviceClock, ReadsZeroUntilTheFirstReportAndFollowsARestartedDeviceFromItsStart) {
    DeviceClock clock(44100);
    EXPECT_EQ(clock.Heard(5.0), 0.0);
    clock.Report(1024, std::nan(""), kPeriod);
    clock.Report(-1, 5.0, kPeriod);
    clock.Report(1024, 5.0, -1.0);
    EXPECT_EQ(clock.Heard(6.0), 0.0) << "bad reports are ignored";

    ReportSteadily(clock, 10.0, 100);
    EXPECT_NEAR(clock.Heard(10.0 + 99.5 * kPeriod), 1024.0 * 99.5, 0.01);

    clock.Reset();
    EXPECT_EQ(clock.Heard(20.0), 0.0) << "nothing heard until the restarted device reports";
    ReportSteadily(clock, 20.0, 10);
    EXPECT_NEAR(clock.Heard(20.0 + 9.5 * kPeriod), 1024.0 * 9.5, 0.01) << "not held at the old device's position";

    // A count that goes down is a restart as well.
    ReportSteadily(clock, 30.0, 3);
    EXPECT_NEAR(clock.Heard(30.0 + 2.5 * kPeriod), 1024.0 * 2.5, 0.01);
}

TEST(DeviceClock, HoldsAtWhatWasHandedOverThroughAStallAndGoesOnWithTheDevice) {
    DeviceClock clock(44100);
    ReportSteadily(clock, 10.0, 100);
    const double handed = 1024.0 * 100;
    const double resumed = 10.0 + 99 * kPeriod + 1.0;
    EXPECT_EQ(clock.Heard(resumed - 0.5), handed);
    EXPECT_EQ(clock.Heard(resumed), handed);

    ReportSteadily(clock, resumed, 10, 1024 * 100);
    EXPECT_NEAR(clock.Heard(resumed + 9.5 * kPeriod), handed + 1024.0 * 9.5, 0.01) << "the stall is not counted";
}

// Run under ThreadSanitizer this shows the hand-over free of races; anywhere it shows a reader that
// sees only whole reports.
TEST(DeviceClock, OneOutputThreadReportsWhileTheGameReads) {
    constexpr int kBuffers = 20000;
    DeviceClock clock(44100);
    std::atomic<double> latest{0.0};
    std::atomic<bool> done{false};
    std::thread output([&] {
        for (int k = 1; k <= kBuffers; ++k) {
            const double time = (k - 1) * kPeriod;
            clock.Report(1024 * static_cast<std::int64_t>(k), time, kPeriod);
            latest.store(time, std::memory_order_release);
        }
        done.store(true, std::memory_order_release);
    });
    int backwards = 0;
    int wrong = 0;
    double previous = 0.0;
    while (!done.load(std::memory_order_acquire)) {
        const double time = latest.load(std::memory_order_acquire);
        const double heard = clock.Heard(time);
        backwards += heard < previous;
        // Exact reports put every reading on the line heard = time * frequency.
        wrong += heard > 0.0 && std::abs(heard - time * 44100.0) > 0.01;
        previous = heard;
    }
    output.join();
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_NEAR(clock.Heard((kBuffers - 1) * kPeriod), 1024.0 * (kBuffers - 1), 0.01);
}

// Reads at 60 frames a second from `from` to `to`, the reports (exact, 1024 frames a buffer, the
// given latency) coming as the card takes buffers; checks every step between readings.
struct SlewRun {
    DeviceClock clock{44100};
    std::int64_t handed = 0;
    double nextReport = 0.0;
    double previousTime = -1.0;
    double previous = 0.0;
    int backwards = 0;
    int steps = 0;  // readings that moved on more than 3% off the rate, or stood still while playing

    void Run(double from, double to, double latency, bool reporting = true) {
        for (double t = from; t < to; t += 1.0 / 60.0) {
            while (reporting && nextReport <= t) {
                handed += 1024;
                clock.Report(handed, nextReport, latency);
                nextReport += kPeriod;
            }
            const double heard = clock.Heard(t);
            if (previousTime >= 0.0) {
                const double advance = (heard - previous) / ((t - previousTime) * 44100.0);
                backwards += heard < previous;
                steps += heard < static_cast<double>(handed) && (advance < 0.97 || advance > 1.03);
            }
            previousTime = t;
            previous = heard;
        }
    }
};

struct ChangeCase {
    const char* name;
    double latencyBefore;
    double latencyAfter;
    // Seconds until the reading is on the new reports: a change past the fit's restart threshold
    // is a fresh fit, slewed to within a second; a small one moves the fit itself, over its seconds.
    double settles;
};

class DeviceClockSlewing : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DeviceClockSlewing, BendsTowardsAChangedReportWithoutSteppingOrGoingBack) {
    const ChangeCase& c = GetParam();
    SlewRun run;
    run.Run(10.0, 20.0, c.latencyBefore);
    EXPECT_NEAR(run.previous / 44100.0, run.previousTime + kPeriod - c.latencyBefore, 1e-5);
    run.Run(20.0, 20.0 + c.settles, c.latencyAfter);
    EXPECT_EQ(run.backwards, 0);
    EXPECT_EQ(run.steps, 0) << "readings that stepped instead of slewing";
    EXPECT_NEAR(run.previous / 44100.0, run.previousTime + kPeriod - c.latencyAfter, 1e-4)
        << "converged on the new reports";
    EXPECT_LE(run.clock.LargestCorrection(), std::abs(c.latencyAfter - c.latencyBefore) * 1.1);
}

INSTANTIATE_TEST_SUITE_P(Changes, DeviceClockSlewing,
                         ::testing::Values(ChangeCase{"LatencyGrowsBy20ms", 0.030, 0.050, 3.0},
                                           ChangeCase{"LatencyShrinksBy20ms", 0.050, 0.030, 3.0},
                                           ChangeCase{"LatencyGrowsBy3ms", 0.030, 0.033, 60.0},
                                           ChangeCase{"LatencyShrinksBy3ms", 0.033, 0.030, 60.0}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(DeviceClock, AStallHoldsAtTheFramesHandedOverAndTheDeviceGoesOnFromThere) {
    SlewRun run;
    run.Run(10.0, 20.0, kPeriod);
    const double handed = static_cast<double>(run.handed);
    run.Run(20.0, 21.0, kPeriod, false);  // no callbacks for a second
    EXPECT_EQ(run.previous, handed) << "held at the last frame handed over";
    run.nextReport = 21.0;
    run.Run(21.0, 24.0, kPeriod);
    EXPECT_EQ(run.backwards, 0);
    EXPECT_EQ(run.steps, 0);
    EXPECT_NEAR(run.previous, handed + (run.previousTime - 21.0) * 44100.0, 2.0) << "on from the held frame";
}

// SDL on a sound server: the callbacks come in uneven bursts and the server's own queue is not in the
// reported latency, so the fitted line keeps touching the frames handed over. The reading neither
// sits on them nor wobbles: against a straight line it stays within a fraction of a millisecond.
TEST(DeviceClock, UnevenCallbacksDoNotWobbleTheReading) {
    DeviceClock clock(44100);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> late(0.0, 0.004);
    std::int64_t handed = 0;
    int burst = 0;
    double next = 0.0;
    std::vector<double> times, readings;
    for (double t = 0.0; t < 60.0; t += 1.0 / 60.0) {
        while (next <= t) {
            // Two 256-frame buffers at once every two periods, each burst up to 2 ms early or late.
            constexpr double kBuffer = 256.0 / 44100.0;
            handed += 256;
            clock.Report(handed, next, kBuffer);
            handed += 256;
            clock.Report(handed, next + 1e-4, kBuffer);
            next = ++burst * 2.0 * kBuffer + late(rng) - 0.002;
        }
        const double heard = clock.Heard(t);
        if (t >= 10.0) {
            times.push_back(t);
            readings.push_back(heard / 44100.0);
        }
    }
    // The least-squares line through the readings, and the readings' distances from it.
    double mt = 0.0, mr = 0.0;
    for (size_t i = 0; i < times.size(); ++i) mt += times[i], mr += readings[i];
    mt /= times.size();
    mr /= times.size();
    double stt = 0.0, str = 0.0;
    for (size_t i = 0; i < times.size(); ++i) stt += (times[i] - mt) * (times[i] - mt), str += (times[i] - mt) * (readings[i] - mr);
    const double slope = str / stt;
    std::vector<double> off;
    for (size_t i = 0; i < times.size(); ++i) off.push_back(std::abs(readings[i] - (mr + slope * (times[i] - mt))) * 1000.0);
    std::sort(off.begin(), off.end());
    EXPECT_LE(off[off.size() * 99 / 100], 0.3) << "ms off a straight line, 99% of frames";
    EXPECT_LE(off.back(), 1.0) << "ms off a straight line, every frame";
}

}  // namespace
}  // namespace bopper
