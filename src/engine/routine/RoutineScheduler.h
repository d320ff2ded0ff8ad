// RoutineScheduler: runs the started routines on the frame loop. Each wait is filed where it can
// come due (a list per frame wait, a heap per clock), so a frame costs in proportion to the routines
// that are due, and waiting allocates nothing once the lists have grown to their working size.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineOwner.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace bopper {

class Time;

class RoutineScheduler {
public:
    // Wake times are taken from `time`, which the frame loop updates.
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait. An empty routine gives an empty handle.
    RoutineHandle Start(Routine routine, RoutineOwner* owner = nullptr);
    // Ends the routine; a routine that is running right now ends at its next wait. A stale or empty
    // handle is ignored.
    void Stop(RoutineHandle handle);
    void StopAll(RoutineOwner& owner);

    bool IsRunning(RoutineHandle handle) const;
    bool IsOwnedBy(RoutineHandle handle, const RoutineOwner& owner) const;
    std::size_t LiveCount() const { return _live; }

    // Frame phases, in the order the frame loop calls them.
    void RunDue();  // next frame, scaled seconds, real seconds, conditions
    void RunEndOfFrame();

    // Called by the awaiters when a routine suspends.
    void Suspend(std::uint32_t task, std::coroutine_handle<> at, routine_detail::WaitKind kind, double seconds,
                 bool (*test)(void*), void* context);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Task {
        Routine::Handle root;
        std::coroutine_handle<> current;  // the innermost suspended routine
        RoutineOwner* owner = nullptr;
        std::uint32_t prevOfOwner = kNone;
        std::uint32_t nextOfOwner = kNone;
        std::uint32_t generation = 0;
        std::uint32_t waitId = 0;
        routine_detail::WaitKind kind = routine_detail::WaitKind::None;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        bool (*test)(void*) = nullptr;
        void* context = nullptr;
    };
    struct Waiting {
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint32_t waitId;
        std::int64_t frame;  // frame in which the wait was made
    };
    struct Timed {
        double wake;
        std::uint64_t order;  // ties resume in the order they were made
        Waiting wait;
    };

    bool IsCurrent(const Waiting& w) const;
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Link(std::uint32_t slot, RoutineOwner& owner);
    void Unlink(std::uint32_t slot);
    void RunTimed(std::vector<Timed>& heap, double now, std::int64_t frame);
    void PushTimed(std::vector<Timed>& heap, double wake, const Waiting& w);
    void DropStaleTimed();

    const Time* _time;
    std::vector<Task> _tasks;
    std::vector<std::uint32_t> _free;
    std::vector<Waiting> _nextFrame, _endOfFrame, _until, _batch;
    std::vector<Timed> _seconds, _realSeconds, _deferred;
    std::size_t _live = 0;
    std::size_t _staleTimed = 0;
    std::uint64_t _order = 0;
};

}  // namespace bopper
