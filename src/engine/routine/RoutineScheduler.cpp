// RoutineScheduler: starting, stopping and resuming routines, and releasing them when they end.
#include "engine/routine/RoutineScheduler.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

using routine_detail::WaitKind;

// Rounding in time sums must not make a wait come due one frame late.
constexpr double kDueTolerance = 1e-9;

// Runs coroutines across frames from a table of reusable slots. Start fills a slot and resumes the
// routine at once; each wait comes back through Suspend, which files a record of it in a list or
// heap. RunDue and RunEndOfFrame take the records out and resume those still valid, and Finish
// frees the slot. Stopping a routine leaves its record behind, to be recognised as outdated by
// generation and wait number. Routine code can call back into the scheduler and move the slot
// table, so slot references must be taken again after it runs.
bool LaterFirst(const auto& a, const auto& b) {
    // The standard heap functions keep the greatest element in front, so ordering by "later" puts
    // the earliest there: of wakes 2.0 and 1.5, 1.5 leads. Equal wakes go by the lower order
    // number.
    return a.wake > b.wake || (a.wake == b.wake && a.order > b.order);
}

}  // namespace

RoutineOwner::~RoutineOwner() {
    // The scheduler's destructor unlinks the routines it ends, which empties _first, so an owner
    // that outlives it does not follow the old pointer.
    if (_scheduler && _first != kNone) _scheduler->StopAll(*this);
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(&time) {}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t slot = 0; slot < _tasks.size(); ++slot) {
        Task& t = _tasks[slot];
        if (!t.inUse) continue;
        // The slot is cleared before the frame is destroyed, so destructors in the frame that ask
        // about this routine find it ended.
        Unlink(slot);
        t.inUse = false;
        Routine::Handle root = t.root;
        t.root = {};
        root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
    if (!routine.IsValid()) return {};
    std::uint32_t slot;
    if (!_free.empty()) {
        // A reused slot keeps the generation Finish raised, so handles to its former routine do
        // not match the new one.
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_tasks.size());
        _tasks.emplace_back();
    }
    Task& t = _tasks[slot];
    t.root = routine.Release();
    t.current = t.root;
    t.inUse = true;
    t.running = false;
    t.stopRequested = false;
    t.kind = WaitKind::None;
    t.root.promise().scheduler = this;
    t.root.promise().task = slot;
    if (owner) Link(slot, *owner);
    ++_live;
    // Built before Resume, which may move the table under `t` or even finish the routine. In that
    // case the caller gets a stale handle, not one naming the slot's next user.
    const RoutineHandle handle(slot, t.generation);
    Resume(slot);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Task& t = _tasks[handle._slot];
    if (t.running) {
        // Its frame is executing: it ends when it next suspends, and no longer counts as its owner's.
        t.stopRequested = true;
        // Unlinking now, not at the next wait, is what lets the loop in StopAll come to an end.
        Unlink(handle._slot);
        return;
    }
    Finish(handle._slot);
}

void RoutineScheduler::StopAll(RoutineOwner& owner) {
    // Always take the head: destroying a frame runs its destructors, which may stop this owner's
    // other routines and start new ones in the freed slots, so a link read earlier can be stale.
    // Every Stop unlinks the routine it is given, so the list shrinks at each turn.
    while (owner._first != kNone) {
        const std::uint32_t slot = owner._first;
        Stop(RoutineHandle(slot, _tasks[slot].generation));
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // An empty handle carries the highest slot number, so this check turns it away too.
    if (handle._slot >= _tasks.size()) return false;
    const Task& t = _tasks[handle._slot];
    return t.inUse && t.generation == handle._generation && !t.stopRequested;
}

bool RoutineScheduler::IsOwnedBy(RoutineHandle handle, const RoutineOwner& owner) const {
    return IsRunning(handle) && _tasks[handle._slot].owner == &owner;
}

void RoutineScheduler::Suspend(std::uint32_t task, std::coroutine_handle<> at, WaitKind kind, double seconds,
                               bool (*test)(void*), void* context) {
    Task& t = _tasks[task];
    // `at` may belong to a sub-routine, so the next resume continues there and not in the root.
    t.current = at;
    // Nothing is filed; control returns to Resume, which sees the request and finishes the
    // routine.
    if (t.stopRequested) return;
    t.kind = kind;
    // The new wait number outdates any earlier record of this routine.
    const Waiting w{task, t.generation, ++t.waitId, _time->frameCount};
    if (!(seconds > 0.0)) seconds = 0.0;  // negative and NaN waits are waits of no time
    switch (kind) {
        case WaitKind::NextFrame: _nextFrame.push_back(w); break;
        case WaitKind::EndOfFrame: _endOfFrame.push_back(w); break;
        case WaitKind::Seconds: PushTimed(_seconds, _time->time + seconds, w); break;
        case WaitKind::RealSeconds: PushTimed(_realSeconds, _time->unscaledTime + seconds, w); break;
        case WaitKind::Until:
            // One pair per slot is enough, as a routine has one wait at a time. The context points
            // into the coroutine's frame, so it may be used only while the wait is current.
            t.test = test;
            t.context = context;
            _until.push_back(w);
            break;
        case WaitKind::None: break;
    }
}

void RoutineScheduler::RunDue() {
    const std::int64_t frame = _time->frameCount;

    // Routines resumed below file new waits in the emptied list, not in the one being walked. The
    // phases share _batch, so a routine must not call them itself.
    _batch.swap(_nextFrame);
    for (const Waiting& w : _batch) {
        if (!IsCurrent(w)) continue;
        // A wait made in frame 7 is kept while the count is 7 and resumes at 8.
        if (w.frame >= frame) {
            _nextFrame.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    _batch.clear();

    RunTimed(_seconds, _time->time, frame);
    RunTimed(_realSeconds, _time->unscaledTime, frame);

    _batch.swap(_until);
    for (const Waiting& w : _batch) {
        if (!IsCurrent(w)) continue;
        if (w.frame >= frame) {
            _until.push_back(w);
            continue;
        }
        bool due = false;
        try {
            const Task& t = _tasks[w.slot];
            due = t.test(t.context);
        } catch (...) {
            // The predicate may have stopped its routine before throwing; the slot is then no
            // longer this routine's to finish.
            if (!IsCurrent(w)) continue;
            const Task& t = _tasks[w.slot];
            const std::string owner = t.owner ? t.owner->RoutineOwnerName() : std::string("no owner");
            Log::Exception("[Routine] | " + owner + " | Until | " + Log::Describe(std::current_exception()));
            // The routine ends without being resumed, so it cannot catch its predicate's
            // exception.
            Finish(w.slot);
            continue;
        }
        // The predicate may itself have stopped this routine.
        if (!IsCurrent(w)) continue;
        if (due) {
            Resume(w.slot);
        } else {
            _until.push_back(w);
        }
    }
    _batch.clear();

    // Sweeps only when more than half the entries are outdated: 65 of 100 triggers it, 65 of 200
    // does not.
    if (_staleTimed > 64 && _staleTimed * 2 > _seconds.size() + _realSeconds.size()) DropStaleTimed();
}

void RoutineScheduler::RunEndOfFrame() {
    // Waits made while this batch runs go to the fresh list, that is to the end of the next frame.
    _batch.swap(_endOfFrame);
    for (const Waiting& w : _batch) {
        // No frame test here, unlike RunDue: a wait made earlier in this frame is due now.
        if (IsCurrent(w)) Resume(w.slot);
    }
    _batch.clear();
}

bool RoutineScheduler::IsCurrent(const Waiting& w) const {
    const Task& t = _tasks[w.slot];
    // Generation rejects a reused slot, the wait number an older wait of the same routine, and
    // `running` a routine that is executing at this moment.
    return t.inUse && t.generation == w.generation && t.waitId == w.waitId && !t.running && !t.stopRequested;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    std::coroutine_handle<> at = _tasks[slot].current;
    _tasks[slot].running = true;
    // The wait's record is already out of its heap; clearing the kind keeps Finish from counting
    // it as outdated.
    _tasks[slot].kind = WaitKind::None;
    at.resume();  // may start other routines and so move _tasks
    Task& t = _tasks[slot];
    t.running = false;
    // Tests the root, since a finished sub-routine passes control to its caller within the same
    // resume.
    if (t.root.done() || t.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Task& t = _tasks[slot];
    Routine::Handle root = t.root;
    // Ended during a timed wait, so its entry is still in a heap.
    if (t.kind == WaitKind::Seconds || t.kind == WaitKind::RealSeconds) ++_staleTimed;
    // A stopped routine is suspended, not done, so only one that ended by an exception is logged.
    // This comes before Unlink, which clears the owner.
    if (root.done() && root.promise().error) {
        const std::string owner = t.owner ? t.owner->RoutineOwnerName() : std::string("no owner");
        Log::Exception("[Routine] | " + owner + " | " + Log::Describe(root.promise().error));
    }
    Unlink(slot);
    t.root = {};
    t.current = {};
    t.inUse = false;
    t.stopRequested = false;
    t.kind = WaitKind::None;
    // Outdates the remaining handles and records before the slot is offered again.
    ++t.generation;
    _free.push_back(slot);
    --_live;
    // Destroying the frame runs its locals' destructors, which may start routines: do it last.
    root.destroy();
}

void RoutineScheduler::Link(std::uint32_t slot, RoutineOwner& owner) {
    Task& t = _tasks[slot];
    t.owner = &owner;
    t.prevOfOwner = kNone;
    // New routines go in front: linking slot 3, then 5, gives 5, 3. Links are slot numbers, so
    // they survive growth of the table.
    t.nextOfOwner = owner._first;
    if (owner._first != kNone) _tasks[owner._first].prevOfOwner = slot;
    owner._first = slot;
    owner._scheduler = this;
}

void RoutineScheduler::Unlink(std::uint32_t slot) {
    Task& t = _tasks[slot];
    // Makes a second call harmless, as when Stop has unlinked a running routine and Finish
    // follows.
    if (!t.owner) return;
    if (t.prevOfOwner != kNone) {
        _tasks[t.prevOfOwner].nextOfOwner = t.nextOfOwner;
    } else {
        t.owner->_first = t.nextOfOwner;
    }
    if (t.nextOfOwner != kNone) _tasks[t.nextOfOwner].prevOfOwner = t.prevOfOwner;
    t.owner = nullptr;
    t.prevOfOwner = t.nextOfOwner = kNone;
}

void RoutineScheduler::PushTimed(std::vector<Timed>& heap, double wake, const Waiting& w) {
    heap.push_back({wake, _order++, w});
    std::push_heap(heap.begin(), heap.end(), LaterFirst<Timed, Timed>);
}

void RoutineScheduler::RunTimed(std::vector<Timed>& heap, double now, std::int64_t frame) {
    while (!heap.empty()) {
        const Timed top = heap.front();
        const bool current = IsCurrent(top.wait);
        // Only a valid entry that is not yet due ends the loop, as the rest wake no earlier.
        // Outdated ones are dropped from the front whatever their time.
        if (current && top.wake > now + kDueTolerance) break;
        std::pop_heap(heap.begin(), heap.end(), LaterFirst<Timed, Timed>);
        heap.pop_back();
        if (!current) {
            if (_staleTimed > 0) --_staleTimed;
            continue;
        }
        if (top.wait.frame >= frame) {
            // Set aside, because pushed back now it would return to the front and the loop would
            // not end.
            _deferred.push_back(top);  // made this frame: due from the next one on
            continue;
        }
        Resume(top.wait.slot);
    }
    for (const Timed& t : _deferred) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), LaterFirst<Timed, Timed>);
    }
    _deferred.clear();
}

void RoutineScheduler::DropStaleTimed() {
    for (std::vector<Timed>* heap : {&_seconds, &_realSeconds}) {
        heap->erase(std::remove_if(heap->begin(), heap->end(), [&](const Timed& t) { return !IsCurrent(t.wait); }),
                    heap->end());
        // Removing entries breaks the heap order, so it is rebuilt.
        std::make_heap(heap->begin(), heap->end(), LaterFirst<Timed, Timed>);
    }
    _staleTimed = 0;
}

}  // namespace bopper
