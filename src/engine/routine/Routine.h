// Routine: the coroutine type of the game's routines. A routine is lazy until a scheduler starts
// it; then it runs at once up to its first wait. It may co_await NextFrame, EndOfFrame, Seconds,
// RealSeconds, Until, or another Routine, which runs as a sub-routine and resumes the caller when it ends.
#pragma once

#include "engine/routine/RoutineWaits.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace bopper {

class RoutineScheduler;

namespace routine_detail {
enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply discarded.
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

namespace routine_detail {

// A suspension registered with the routine's scheduler.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool (*test)(void*) = nullptr;
    void* context = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle at) const;
    void await_resume() const noexcept {}
};

// Runs a sub-routine inside the caller's routine: same scheduler, same owner, same stop.
struct SubroutineAwaiter {
    Routine::Handle child;

    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) const noexcept;
    void await_resume() const;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle self) const noexcept;
    void await_resume() const noexcept {}
};

template <class T>
struct IsUntil : std::false_type {};
template <class F>
struct IsUntil<Until<F>> : std::true_type {};

template <class F>
bool TestPredicate(void* predicate) {
    return static_cast<bool>(std::invoke(*static_cast<F*>(predicate)));
}

}  // namespace routine_detail

struct Routine::promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t task = 0;
    std::coroutine_handle<> parent;  // set while running as someone's sub-routine
    std::exception_ptr error;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    routine_detail::FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    routine_detail::WaitAwaiter await_transform(NextFrame) const noexcept {
        return {routine_detail::WaitKind::NextFrame};
    }
    routine_detail::WaitAwaiter await_transform(EndOfFrame) const noexcept {
        return {routine_detail::WaitKind::EndOfFrame};
    }
    routine_detail::WaitAwaiter await_transform(Seconds s) const noexcept {
        return {routine_detail::WaitKind::Seconds, s.seconds};
    }
    routine_detail::WaitAwaiter await_transform(RealSeconds s) const noexcept {
        return {routine_detail::WaitKind::RealSeconds, s.seconds};
    }
    // The Until operand lives until the co_await completes, so its predicate can be called in place.
    template <class U>
        requires routine_detail::IsUntil<std::remove_cvref_t<U>>::value
    routine_detail::WaitAwaiter await_transform(U&& until) const noexcept {
        using F = decltype(until.predicate);
        return {routine_detail::WaitKind::Until, 0.0, &routine_detail::TestPredicate<std::remove_cv_t<F>>,
                const_cast<void*>(static_cast<const void*>(&until.predicate))};
    }
    routine_detail::SubroutineAwaiter await_transform(Routine&& sub) const noexcept { return {sub._handle}; }
    routine_detail::SubroutineAwaiter await_transform(Routine& sub) const noexcept { return {sub._handle}; }
};

}  // namespace bopper
