// Async: runs callbacks later, on the main thread: once after a delay, repeatedly at an interval,
// or once a condition holds. A call may carry an id (a newer call with the same id replaces the
// pending one; a pending call can be killed by id) and a group (killed together).
//
// One hidden component on the object "~Async" does the work. It makes itself on first use, survives
// scene loads and checks the queue once per frame, in the routines phase, on the real-time clock, so
// calls still run while the game's time scale is 0.
//
// Holds (for the whole program): the pending calls in the order they were made, the calls filed by
// id, and the lock that guards both; making, killing and looking up calls may come from any thread
// once the scheduler exists. Callbacks, conditions and onFrameUpdate run on the main thread only.
// Publishes: onFrameUpdate, once per frame before the queue is checked.
//
// Nothing allocates once the queue and the id table have grown to their working size, as long as a
// callback's captures fit in std::function's inline buffer (two pointers).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace com::vellum {

class Async : public bopper::Component {
    struct Record;
    struct State;

public:
    // One pending call, as a handle: copies name the same call. Once the call has been removed
    // (it ran its last time, was killed or replaced) the handle reads as empty and its operations
    // do nothing. Each operation returns the handle, for chaining:
    // `Async::Call(f, 1.0).Repeat(2, 0.5).SetGroup("hud")`.
    class AsyncCallback {
    public:
        AsyncCallback() = default;

        // Names a call that is still in the queue.
        explicit operator bool() const;
        // Not stopped and runs left (repeatCount at least 0).
        bool isAlive() const;
        // It has a condition that is not met yet. Evaluates the condition: main thread only.
        bool isWaiting() const;

        // Files the call under `newId` (Async::SetId).
        AsyncCallback SetId(std::string_view newId) const;
        AsyncCallback SetGroup(std::string_view newGroup) const;
        // With `add`, due `delay` seconds from now (the last frame check's real time); without,
        // `delay` more seconds after its present due time.
        AsyncCallback Delay(double delay, bool add = false) const;
        // Runs `count` more times after the next run (count + 1 runs in all), `interval` seconds apart.
        AsyncCallback Repeat(int count) const;
        AsyncCallback Repeat(int count, double interval) const;
        // It does not run again and is removed when it comes due.
        AsyncCallback Stop() const;
        // The next due time counts from the previous due time rather than from when it ran.
        AsyncCallback AllowSpeedUp(bool value = true) const;

        // Its fields; an empty handle reads the defaults.
        std::string Id() const;
        std::string Group() const;
        bool IsDie() const;
        int RepeatCount() const;
        double RepeatDelay() const;
        // The real time at which it is due.
        double Time() const;
        bool SpeedUp() const;

        friend bool operator==(const AsyncCallback&, const AsyncCallback&) = default;

    private:
        friend class Async;
        AsyncCallback(Record* record, std::uint64_t generation) : _record(record), _generation(generation) {}

        Record* _record = nullptr;
        std::uint64_t _generation = 0;
    };

    // The scheduler: none once it has been destroyed while its engine runs on (shutdown); the
    // registered one; otherwise, while an engine runs, a new object "~Async" carrying it. It is made
    // on the main thread only: until it exists, other threads get none.
    static Async* Api();

    // `action` once, `delay` seconds of real time from now (the last frame check's real time).
    // Empty handle when there is no scheduler or no action.
    static AsyncCallback Call(std::function<void()> action, double delay = 0.0, std::string_view id = {});
    // `action` once, at the first frame check at or after `delay` seconds at which `wait` returns true.
    static AsyncCallback Wait(std::function<bool()> wait, std::function<void()> action, double delay = 0.0,
                              std::string_view id = {});
    // These use the scheduler if there is one and never make one.
    static void Kill(std::string_view id);
    static void KillGroup(std::string_view group);

    // Listeners called once per frame, before the queue is checked. Main thread only.
    static inline bopper::ListenerList<void()> onFrameUpdate;

    // The real and the game (scaled) time since start-up, read at the start of the last frame check.
    static double RealTime();
    static double GameTime();
    // The call being run (or its condition checked); empty outside the frame check.
    static AsyncCallback Current();
    // Destroyed while its engine runs on: no new scheduler is made for that engine.
    static bool IsDestroyed();
    // A scheduler has been registered.
    static bool IsPlaying();
    // Calls in the queue that may still run or be replaced.
    static std::size_t PendingCount();

    AsyncCallback iCall(std::function<void()> action, std::function<bool()> waitFunc, double delay,
                        std::string_view id);
    void iKill(std::string_view id);
    void iKillGroup(std::string_view group);
    AsyncCallback GetById(std::string_view id);
    // Files `cb` under `newId`; a call filed there before stays queued but is no longer reachable by
    // id. An empty `newId` leaves the call without an id.
    void SetId(const AsyncCallback& cb, std::string_view newId);

protected:
    // Registers this scheduler, or warns and destroys itself if another one is registered.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static State& S();
    static AsyncCallback Enqueue(std::function<void()> action, std::function<bool()> waitFunc, double delay,
                                 std::string_view id);
    static void KillById(std::string_view id);
    static void KillByGroup(std::string_view group);
    // Returns the records that left the queue to the free list (main thread, outside a frame check).
    static void Compact();
    bopper::Routine FrameLoop();
    // One frame's check of the queue.
    void CheckQueue();
    bool IsRegistered() const;

    bopper::RoutineHandle _loop;
};

}  // namespace com::vellum
