// VirtualClock: a clock moved by hand (headless runs, tests), so every frame time is exact.
#pragma once

#include "engine/time/IClock.h"

namespace bopper {

class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double start = 0.0) : _now(start) {}

    double Now() const override { return _now; }
    // A value earlier than the present one is ignored: the clock never runs backwards.
    void Set(double seconds) {
        if (seconds > _now) _now = seconds;
    }
    void Advance(double seconds) {
        if (seconds > 0.0) _now += seconds;
    }

private:
    double _now;
};

}  // namespace bopper
