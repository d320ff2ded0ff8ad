// DeviceClock: the position a sound card's listener has heard, in frames, estimated from what the
// card's output reports, and read by the game at any time as a smooth clock.
//
// Each report gives one raw position heard at one time: a callback's frames handed over less the
// output latency at the callback's time, or a sound server's own playback position at the server's
// timestamp. Wake-up jitter and coarse report clocks make those wander by milliseconds while the
// card plays at a steady rate, so the clock fits a line to the recent reports (weighted by recency
// over several seconds): an offset and the card's true rate against its nominal one. Tracking the
// rate leaves no drift over a long song.
//
// Where the line of a device's callbacks would pass the frames handed over before the next callback
// comes (late callbacks, a latency the device does not know of), the reading keeps that much below it, learnt from the
// reports and forgotten slowly: nothing past the frames handed over can have been heard.
//
// The reading is not the line itself but follows it: from one reading to the next it moves on at
// the fitted rate, corrected towards the line by a fraction of the difference (at most a few per
// cent of the rate), so a line that shifts (a new report, a fresh fit) bends the clock instead of
// stepping it, and small wobbles of the line are smoothed away. It never goes backwards and never
// passes the frames handed over (the bound each report carries), so a stalled or paused device
// holds. A report far off the line (the device stalled, or is refilling after running dry) starts
// the fit afresh from it, keeping the rate learnt. A fit settles within about two seconds. A
// constant error in the reported times or latency cannot be told from the latency itself and
// passes through.
//
// Threads: one writer (Report, ReportPosition, Reset: the output thread, or any thread while the
// device does not call back) and one reader (Heard, and the figures below it). The fit passes
// from one to the other through a triple buffer, so neither thread ever waits for the other and
// neither allocates.
#pragma once

#include <atomic>
#include <cstdint>

namespace bopper {

class DeviceClock {
public:
    // `frequency`: the device's nominal frames per second (below 1 counts as 44100).
    explicit DeviceClock(double frequency);
    DeviceClock(const DeviceClock&) = delete;
    DeviceClock& operator=(const DeviceClock&) = delete;

    double Frequency() const { return _frequency; }

    // Output thread, once per buffer the device takes. `framesHanded`: frames handed over since the
    // device started, this buffer included; fewer than before means the device restarted (as Reset).
    // `time`: seconds on the clock Heard is asked with. `latency`: seconds of output queued ahead of
    // the speaker. A report with a negative count or latency, or a time that is not finite, is
    // ignored (the output thread cannot log).
    void Report(std::int64_t framesHanded, double time, double latency);
    // Output thread: the device's own playback position, `heard` frames at `time`, with
    // `framesHanded` handed over in total so far (the bound); a count below the last is a restart.
    // Non-finite values or a negative count are ignored.
    void ReportPosition(double heard, double time, std::int64_t framesHanded);
    // Output thread, between position reports: the frames handed over so far (the bound grows).
    void Handed(std::int64_t framesHanded);
    // The device restarted: the clock reads 0 until its first report, then follows it from there.
    void Reset();

    // Game thread: the frames heard at `time` (seconds, the reports' clock), at the nominal frequency.
    double Heard(double time);
    // Game thread, as of the last Heard: the device's rate in frames per second as fitted (the
    // nominal one before any report), and the largest difference between the reading and the line
    // it followed, in seconds (what the clock slewed away), since the device's first report.
    double MeasuredRate() const { return _frequency * (1.0 + _slots[_front].slope); }
    double LargestCorrection() const { return _largestCorrection; }
    // Game thread: seconds between the frames handed over and those heard, at the last report.
    double ReportedLatency() const { return _slots[_front].latency; }

private:
    // The line fitted to the reports: y = position / frequency - x against x = time - origin (both
    // seconds; y is nearly constant), y(x) = meanY + slope * (x - meanX). Recency-weighted sums,
    // updated in place so that no precision is lost over hours.
    struct Fit {
        double weight = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        double varianceX = 0.0;    // weighted sum of squared deviations
        double covarianceXY = 0.0;
        double lastX = 0.0;
        double slope = 0.0;        // the card's rate against the nominal one, less 1
        double priorSlope = 0.0;   // what the fit leans on until it has seconds of reports
    };

    void Publish();
    void AddReport(double position, double time, std::int64_t framesHanded, bool learnMargin);

    double _frequency;

    // Writer side.
    Fit _fit;
    double _origin = 0.0;
    std::int64_t _handed = 0;
    double _latency = 0.0;
    double _margin = 0.0;  // seconds the reading keeps below the line (see kMarginSeconds)
    bool _started = false;
    std::uint64_t _epoch = 0;

    // What the reader needs of the writer's state.
    struct Snapshot {
        std::uint64_t epoch = 0;
        bool started = false;
        double origin = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        double slope = 0.0;
        double handed = 0.0;
        double latency = 0.0;
        double margin = 0.0;
    };
    // A triple buffer: the writer fills its back slot and swaps it with the middle one, the reader
    // swaps its front slot with the middle one when that is fresh. Neither waits, nor sees a half-
    // written snapshot.
    static constexpr std::uint8_t kFresh = 4;
    Snapshot _slots[3];
    std::atomic<std::uint8_t> _middle{1};
    std::uint8_t _back = 0;   // writer's
    std::uint8_t _front = 2;  // reader's

    // Reader side: the last answer of this epoch and when it was asked, which the next one moves on
    // from (it never goes backwards).
    std::uint64_t _readEpoch = 0;
    double _lastHeard = 0.0;
    double _lastTime = 0.0;
    bool _read = false;  // this epoch has been read since its first report
    double _largestCorrection = 0.0;
};

}  // namespace bopper
