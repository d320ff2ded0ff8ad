// Time: the once-per-frame update of the frame times.
#include "engine/time/Time.h"

#include <cmath>

namespace bopper {
namespace {

// Negative, NaN and infinite scales all count as 0: a bad value freezes game time for as long as
// it is set, and must not leave a NaN or an infinity behind in the times after it.
double EffectiveScale(double timeScale) { return std::isfinite(timeScale) && timeScale > 0.0 ? timeScale : 0.0; }

}  // namespace

void Time::Reset(double clockNow) {
    _start = clockNow;
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    _scaledBase = 0.0;
    _anchor = 0.0;
    _anchorScale = EffectiveScale(timeScale);
}

void Time::Tick(double clockNow) {
    // A reading behind the last one (or NaN) counts as no time passing.
    const double reading = clockNow - _start;
    const double now = reading > unscaledTime ? reading : unscaledTime;
    const double realDelta = now - unscaledTime;
    const double scale = EffectiveScale(timeScale);

    double scaled;
    if (realDelta > maximumDeltaTime) {
        scaled = time + maximumDeltaTime * scale;
        _scaledBase = scaled;
        _anchor = now;
        _anchorScale = scale;
    } else {
        if (scale != _anchorScale) {
            _scaledBase = time;
            _anchor = unscaledTime;
            _anchorScale = scale;
        }
        scaled = _scaledBase + (now - _anchor) * scale;
    }

    deltaTime = scaled - time;
    time = scaled;
    unscaledDeltaTime = realDelta;
    unscaledTime = now;
    realtimeSinceStartup = now;
    ++frameCount;
}

}  // namespace bopper
