// RealClock: seconds since construction, read from the steady clock.
#include "engine/time/RealClock.h"

namespace bopper {

RealClock::RealClock() : _origin(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

}  // namespace bopper
