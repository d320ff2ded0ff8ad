// DeviceClock: the recency-weighted line fit on the output thread, the triple-buffered hand-over and
// the slewed reading on the game thread.
#include "engine/audio/DeviceClock.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {

// Reports are weighted by exp(-age / smoothing); the smoothing spans at least this many seconds and
// this many buffers, so that large buffers (few reports a second) still average enough of them.
constexpr double kSmoothingSeconds = 8.0;
constexpr double kSmoothingBuffers = 400.0;
// How firmly the fitted rate leans on the nominal one (or the one learnt before a fresh start), in
// seconds squared of report spread: report noise (about 3 ms) squared over the spread of sound cards'
// rates (about 300 ppm) squared. A young fit is not tilted by its first few reports.
constexpr double kRatePrior = 100.0;
// A report this far off the line is a new run of the device (jitter and coarse clocks stay well
// within it): a stall, a pause, or a refill after running dry.
constexpr double kRestartSeconds = 0.015;
// The reading closes the gap to the line with this time constant (seconds), never faster than this
// fraction of its own rate: a millisecond off is made good within about a second, unheard.
constexpr double kSlewSeconds = 0.5;
constexpr double kMaxSlew = 0.02;
// Where the line would have passed the frames handed over by the time of the next report (a late
// callback, a latency the device does not report such as a sound server's queue), nothing of the
// overshoot can have been heard yet: the reading keeps that far below the line, the margin falling
// away with this time constant (seconds) once the overshoots stop.
constexpr double kMarginSeconds = 30.0;

}  // namespace

DeviceClock::DeviceClock(double frequency)
    : _frequency(std::isfinite(frequency) && frequency >= 1.0 ? frequency : 44100.0) {}

void DeviceClock::Report(std::int64_t framesHanded, double time, double latency) {
    if (framesHanded < 0 || !std::isfinite(time) || !std::isfinite(latency) || latency < 0.0) return;
    if (_started && framesHanded < _handed) Reset();
    AddReport(static_cast<double>(framesHanded) / _frequency - latency, time, framesHanded, true);
}

void DeviceClock::ReportPosition(double heard, double time, std::int64_t framesHanded) {
    if (framesHanded < 0 || !std::isfinite(time) || !std::isfinite(heard)) return;
    if (_started && framesHanded < _handed) Reset();
    AddReport(heard / _frequency, time, framesHanded, false);
}

void DeviceClock::Handed(std::int64_t framesHanded) {
    if (framesHanded <= _handed) return;
    _handed = framesHanded;
    Publish();
}

void DeviceClock::AddReport(double position, double time, std::int64_t framesHanded, bool learnMargin) {
    const double buffer = static_cast<double>(framesHanded - _handed) / _frequency;
    if (!_started) {
        _started = true;
        _origin = time;
    }
    const double x = time - _origin;
    const double y = position - x;

    Fit& fit = _fit;
    if (learnMargin && fit.weight > 0.0) {
        const double overshoot = x + fit.meanY + fit.slope * (x - fit.meanX) - static_cast<double>(_handed) / _frequency;
        _margin *= std::exp(-std::max(0.0, x - fit.lastX) / kMarginSeconds);
        if (overshoot < kRestartSeconds) _margin = std::max(_margin, overshoot);
    }
    if (fit.weight > 0.0 && std::abs(y - (fit.meanY + fit.slope * (x - fit.meanX))) > kRestartSeconds) {
        const double slope = fit.slope;
        fit = Fit{};
        fit.priorSlope = slope;
        fit.slope = slope;
    }
    if (fit.weight > 0.0) {
        const double smoothing = std::max(kSmoothingSeconds, kSmoothingBuffers * buffer);
        const double decay = std::exp(-std::max(0.0, x - fit.lastX) / smoothing);
        fit.weight *= decay;
        fit.varianceX *= decay;
        fit.covarianceXY *= decay;
    }
    // Weighted Welford update: the means move first, the sums take the product of the old and new deviations.
    fit.weight += 1.0;
    const double dx = x - fit.meanX;
    fit.meanX += dx / fit.weight;
    fit.meanY += (y - fit.meanY) / fit.weight;
    fit.varianceX += dx * (x - fit.meanX);
    fit.covarianceXY += dx * (y - fit.meanY);
    fit.lastX = x;
    fit.slope = (fit.covarianceXY + kRatePrior * fit.priorSlope) / (fit.varianceX + kRatePrior);

    _handed = framesHanded;
    _latency = static_cast<double>(framesHanded) / _frequency - position;
    Publish();
}

void DeviceClock::Reset() {
    _fit = Fit{};
    _origin = 0.0;
    _handed = 0;
    _latency = 0.0;
    _margin = 0.0;
    _started = false;
    ++_epoch;
    Publish();
}

void DeviceClock::Publish() {
    _slots[_back] = {.epoch = _epoch,
                     .started = _started,
                     .origin = _origin,
                     .meanX = _fit.meanX,
                     .meanY = _fit.meanY,
                     .slope = _fit.slope,
                     .handed = static_cast<double>(_handed),
                     .latency = _latency,
                     .margin = _margin};
    _back = _middle.exchange(static_cast<std::uint8_t>(_back | kFresh), std::memory_order_acq_rel) & (kFresh - 1);
}

double DeviceClock::Heard(double time) {
    if (_middle.load(std::memory_order_relaxed) & kFresh)
        _front = _middle.exchange(_front, std::memory_order_acq_rel) & (kFresh - 1);
    const Snapshot& state = _slots[_front];
    if (state.epoch != _readEpoch) {
        _readEpoch = state.epoch;
        _lastHeard = 0.0;
        _read = false;
    }
    if (!state.started || !std::isfinite(time)) return _lastHeard;

    const double x = time - state.origin;
    const double line = (x + state.meanY + state.slope * (x - state.meanX) - state.margin) * _frequency;
    double heard = std::clamp(line, 0.0, state.handed);
    if (_read) {
        // On at the fitted rate from the last reading, pulled part of the way towards the line.
        const double advance = std::max(0.0, time - _lastTime) * _frequency * (1.0 + state.slope);
        const double predicted = _lastHeard + advance;
        const double error = line - predicted;
        _largestCorrection = std::max(_largestCorrection, std::abs(error) / _frequency);
        const double pull = error * -std::expm1(-std::max(0.0, time - _lastTime) / kSlewSeconds);
        const double most = kMaxSlew * advance;
        heard = std::min(predicted + std::clamp(pull, -most, most), state.handed);
    }
    _lastTime = _read ? std::max(_lastTime, time) : time;
    _read = true;
    _lastHeard = std::max(_lastHeard, heard);
    return _lastHeard;
}

}  // namespace bopper
