// Time: the once-per-frame update of the frame times.
#include "engine/time/Time.h"

#include <algorithm>

namespace bopper {

void Time::Reset(double clockNow) {
    _start = clockNow;
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    _scaledBase = 0.0;
    _anchor = 0.0;
    _anchorScale = std::max(timeScale, 0.0);
}

void Time::Tick(double clockNow) {
    const double now = std::max(clockNow - _start, unscaledTime);
    const double realDelta = now - unscaledTime;
    const double scale = std::max(timeScale, 0.0);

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
