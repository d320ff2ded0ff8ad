// Routine: the suspension points, handed to the scheduler that runs the routine.
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

namespace bopper::routine_detail {

void WaitAwaiter::await_suspend(Routine::Handle at) const {
    Routine::promise_type& p = at.promise();
    p.scheduler->Suspend(p.task, at, kind, seconds, test, context);
}

std::coroutine_handle<> SubroutineAwaiter::await_suspend(Routine::Handle parent) const noexcept {
    Routine::promise_type& cp = child.promise();
    const Routine::promise_type& pp = parent.promise();
    cp.scheduler = pp.scheduler;
    cp.task = pp.task;
    cp.parent = parent;
    return child;
}

void SubroutineAwaiter::await_resume() const {
    // A sub-routine's failure is the caller's failure: it rises until a routine catches it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> FinalAwaiter::await_suspend(Routine::Handle self) const noexcept {
    if (self.promise().parent) return self.promise().parent;
    // A top-level routine stays suspended here; its scheduler sees it done and releases it.
    return std::noop_coroutine();
}

}  // namespace bopper::routine_detail
