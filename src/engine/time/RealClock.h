// RealClock: wall time from the steady clock, for platforms that run in real time.
#pragma once

#include "engine/time/IClock.h"

#include <chrono>

namespace bopper {

class RealClock final : public IClock {
public:
    RealClock();
    // Seconds since this clock was made.
    double Now() const override;

private:
    std::chrono::steady_clock::time_point _origin;
};

}  // namespace bopper
