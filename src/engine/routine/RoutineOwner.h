// RoutineOwner: what a routine belongs to; its routines end with it. Components are the usual owners.
#pragma once

#include <cstdint>
#include <string>

namespace bopper {

class RoutineScheduler;

class RoutineOwner {
public:
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;

    // How the log names this owner when one of its routines fails.
    virtual std::string RoutineOwnerName() const = 0;

protected:
    RoutineOwner() = default;
    // Whatever still runs ends here, so no routine outlives its owner.
    ~RoutineOwner();

private:
    friend class RoutineScheduler;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    RoutineScheduler* _scheduler = nullptr;
    std::uint32_t _first = kNone;  // head of the owner's routines, linked through the scheduler's slots
};

}  // namespace bopper
