// RoutineHandle: names one started routine; it goes stale when the routine ends, so stopping it then is harmless.
#pragma once

#include <cstdint>

namespace bopper {

class RoutineHandle {
public:
    RoutineHandle() = default;

    // True for a handle that never named a routine (a start that was refused).
    bool IsEmpty() const { return _slot == kNone; }
    explicit operator bool() const { return !IsEmpty(); }

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineScheduler;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    std::uint32_t _slot = kNone;
    std::uint32_t _generation = 0;
};

}  // namespace bopper
