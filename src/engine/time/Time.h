// Time: the frame's times, written once per frame by the frame loop and read by everyone as plain fields.
#pragma once

#include <cstdint>

namespace bopper {

class Time {
public:
    // Scaled time of the frame (the unscaled delta, capped at maximumDeltaTime, times timeScale).
    double deltaTime = 0.0;
    // Real time between this frame and the previous one; never capped.
    double unscaledDeltaTime = 0.0;
    // Factor by which game time advances; 0 freezes it. Negative, NaN and infinite values count as 0.
    double timeScale = 1.0;
    // Scaled time since start-up, at the start of this frame.
    double time = 0.0;
    // Real time since start-up, at the start of this frame.
    double unscaledTime = 0.0;
    // Real time since start-up as the frame loop last read it (the loop is the only clock reader).
    double realtimeSinceStartup = 0.0;
    // Frames run so far; the first frame is 1.
    std::int64_t frameCount = 0;
    // A longer real delta (a stall, a breakpoint) advances game time by this much only.
    double maximumDeltaTime = 1.0 / 3.0;

    // The clock reading at start-up; all times count from it.
    void Reset(double clockNow);
    // One frame: reads nothing but the value given, which the frame loop took from its clock.
    void Tick(double clockNow);

private:
    // Scaled time is base + (unscaled - anchor) * scale, re-anchored only when the scale changes or
    // a delta is capped, so steady frames accumulate no rounding (3600 frames at 60 fps give exactly 60).
    double _start = 0.0;
    double _scaledBase = 0.0;
    double _anchor = 0.0;
    double _anchorScale = 1.0;
};

}  // namespace bopper
