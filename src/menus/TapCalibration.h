// TapCalibration: the arithmetic of a calibration run — steady beats at known times, the player's
// taps on them, and the offset that the taps say the player hears (or sees) the beat at.
//
// A tap's offset is its time less the time of the nearest beat (above 0: late). The estimate drops
// the first kWarmUpTaps taps (the player finding the beat), then every tap further than
// kOutlierDeviations median absolute deviations from the median (a stumble, a double press), and
// is the median of the taps kept, with their standard deviation as its spread. It needs
// kMinimumTaps taps kept. A plain value holding at most kMaxTaps taps: a tap never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace bopper {

class TapCalibration {
public:
    static constexpr int kWarmUpTaps = 4;
    static constexpr double kOutlierDeviations = 3.0;
    // The least deviation the outlier test allows (seconds): identical taps keep each other.
    static constexpr double kMinDeviation = 0.001;
    static constexpr int kMinimumTaps = 8;
    static constexpr std::size_t kMaxTaps = 128;

    struct Estimate {
        bool valid = false;   // enough taps were kept
        double offset = 0.0;  // seconds, the median of the taps kept
        double spread = 0.0;  // seconds, their standard deviation
        int kept = 0;
        int dropped = 0;      // outliers, not counting the warm-up
    };

    // `beats` beats, the first at `firstBeat` seconds, `interval` seconds apart.
    TapCalibration(double firstBeat, double interval, int beats);

    // A tap at `time` seconds of the beats' clock; taps past kMaxTaps are ignored.
    void Tap(double time);
    void Clear() { _count = 0; }
    int Taps() const { return static_cast<int>(_count); }
    // The time of beat `index` (0 the first).
    double BeatTime(int index) const { return _firstBeat + _interval * index; }
    // The beat nearest `time`, clamped to the run's beats.
    int NearestBeat(double time) const;

    Estimate Result() const;
    // The estimate from tap offsets in the order they were tapped.
    static Estimate FromOffsets(std::span<const double> offsets);

private:
    double _firstBeat;
    double _interval;
    int _beats;
    std::array<double, kMaxTaps> _offsets{};
    std::size_t _count = 0;
};

}  // namespace bopper
