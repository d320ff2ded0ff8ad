// Async: the queue of delayed calls, its id table and lock, and the per-frame check.
//
// Records are pooled and never freed, so a handle can always read its record and tell from the
// generation whether it still names the same call. Records leave the queue lazily: killing or
// replacing marks them, and the frame check (the only code that reorders the queue) compacts it
// after its walk. So another thread may append while the main thread runs a callback outside the
// lock, and a callback may kill, replace or make calls freely.
#include "corelib/Async.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <deque>
#include <exception>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace com::vellum {

using bopper::Log;

struct Async::Record {
    bool isDie = false;
    std::function<void()> callback;
    std::function<bool()> WaitFunc;
    std::string id;
    std::string group;
    int repeatCount = 0;
    double repeatDelay = 0.0;
    double time = 0.0;
    bool speedUp = false;

    // Bumped when the record leaves the queue, so handles to the call it held go stale.
    std::uint64_t generation = 1;
    // The condition has held once; it is not asked again.
    bool waitDone = false;
    // Out of the queue: it never runs again and is compacted away after the walk.
    bool removed = false;
};

struct Async::State {
    std::mutex locker;
    std::vector<Record*> queue;
    // Id keys view the filed record's own `id`, so filing and replacing copy no text; the node
    // memory is recycled by the pool resource.
    std::pmr::unsynchronized_pool_resource idMemory;
    std::pmr::unordered_map<std::string_view, Record*> idMap{64, &idMemory};
    std::size_t removedCount = 0;

    std::deque<Record> records;  // stable addresses; grows to the working size
    std::vector<Record*> free;
    std::vector<Record*> releasing;  // main thread only

    Async* api = nullptr;
    bool isDestroyed = false;
    bool isPlaying = false;
    // Lives as long as the engine whose scheduler was destroyed: a later engine gets a scheduler.
    std::weak_ptr<const char> shutdownMark;
    bool mainThreadKnown = false;
    std::thread::id mainThread;

    double realTime = 0.0;
    double gameTime = 0.0;
    Record* current = nullptr;
    std::uint64_t currentGeneration = 0;
    int walking = 0;
    bool compacting = false;

    // --- under the lock ---

    bool Valid(const Record* r, std::uint64_t generation) const { return r && r->generation == generation; }

    Record* Acquire() {
        if (!free.empty()) {
            Record* r = free.back();
            free.pop_back();
            return r;
        }
        return &records.emplace_back();
    }

    void Drop(Record* r) {
        if (r->removed) return;
        r->removed = true;
        ++r->generation;
        ++removedCount;
    }

    void UnfileId(Record* r) {
        if (r->id.empty()) return;
        auto it = idMap.find(r->id);
        if (it != idMap.end() && it->second == r) idMap.erase(it);
    }

    // Files `r` under its own id; a call filed there before loses the entry (the node is reused).
    void FileId(Record* r) {
        auto it = idMap.find(r->id);
        if (it == idMap.end()) {
            idMap.emplace(std::string_view(r->id), r);
            return;
        }
        auto node = idMap.extract(it);
        node.key() = r->id;
        node.mapped() = r;
        idMap.insert(std::move(node));
    }

    void DropAll() {
        for (Record* r : queue) Drop(r);
        idMap.clear();
    }
};

namespace {

bool IsNumber(double value) { return !std::isnan(value); }

}  // namespace

Async::State& Async::S() {
    // Never destroyed: calls may be killed from destructors that run while the program exits.
    static State* state = new State();
    return *state;
}

// --- the scheduler ---

Async* Async::Api() {
    State& s = S();
    {
        std::lock_guard lock(s.locker);
        if (s.api) return s.api;
        if (s.isDestroyed && !s.shutdownMark.expired()) return nullptr;
        // The scheduler is made on the main thread only; other threads use it once it exists.
        if (s.mainThreadKnown && std::this_thread::get_id() != s.mainThread) return nullptr;
    }
    bopper::Engine* engine = bopper::Engine::Current();
    if (!engine) return nullptr;
    engine->GetSceneManager().CreateObject("~Async").AddComponent<Async>();
    std::lock_guard lock(s.locker);
    return s.api;
}

Async::AsyncCallback Async::Call(std::function<void()> action, double delay, std::string_view id) {
    Async* api = Api();
    if (!api) return {};
    return api->iCall(std::move(action), nullptr, delay, id);
}

Async::AsyncCallback Async::Wait(std::function<bool()> wait, std::function<void()> action, double delay,
                                 std::string_view id) {
    Async* api = Api();
    if (!api) return {};
    return api->iCall(std::move(action), std::move(wait), delay, id);
}

void Async::Kill(std::string_view id) {
    State& s = S();
    {
        std::lock_guard lock(s.locker);
        if (!s.api) return;
    }
    KillById(id);
}

void Async::KillGroup(std::string_view group) {
    State& s = S();
    {
        std::lock_guard lock(s.locker);
        if (!s.api) return;
    }
    KillByGroup(group);
}

double Async::RealTime() {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.realTime;
}

double Async::GameTime() {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.gameTime;
}

Async::AsyncCallback Async::Current() {
    State& s = S();
    std::lock_guard lock(s.locker);
    if (!s.Valid(s.current, s.currentGeneration)) return {};
    return {s.current, s.currentGeneration};
}

bool Async::IsDestroyed() {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.isDestroyed && !s.shutdownMark.expired();
}

bool Async::IsPlaying() {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.isPlaying;
}

std::size_t Async::PendingCount() {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.queue.size() - s.removedCount;
}

Async::AsyncCallback Async::iCall(std::function<void()> action, std::function<bool()> waitFunc, double delay,
                                  std::string_view id) {
    return Enqueue(std::move(action), std::move(waitFunc), delay, id);
}

void Async::iKill(std::string_view id) { KillById(id); }

void Async::iKillGroup(std::string_view group) { KillByGroup(group); }

Async::AsyncCallback Async::GetById(std::string_view id) {
    if (id.empty()) {
        Log::Warning("GetById Error - id should not be null or empty");
        return {};
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    auto it = s.idMap.find(id);
    if (it == s.idMap.end()) return {};
    return {it->second, it->second->generation};
}

void Async::SetId(const AsyncCallback& cb, std::string_view newId) {
    State& s = S();
    std::lock_guard lock(s.locker);
    Record* r = cb._record;
    if (!s.Valid(r, cb._generation) || r->id == newId) return;
    s.UnfileId(r);
    r->id.assign(newId);
    if (!r->id.empty()) s.FileId(r);
}

Async::AsyncCallback Async::Enqueue(std::function<void()> action, std::function<bool()> waitFunc, double delay,
                                    std::string_view id) {
    if (!action) {
        Log::Warning("[Async] | Call | no action given; nothing is scheduled");
        return {};
    }
    if (!IsNumber(delay)) {
        Log::Warning("[Async] | Call | the delay is not a number; 0 is used");
        delay = 0.0;
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    Record* r = s.Acquire();
    r->isDie = false;
    r->callback = std::move(action);
    r->WaitFunc = std::move(waitFunc);
    r->id.assign(id);
    r->group.clear();
    r->repeatCount = 0;
    r->repeatDelay = 0.0;
    r->time = s.realTime + delay;
    r->speedUp = false;
    r->waitDone = false;
    r->removed = false;
    if (!r->id.empty()) {
        auto it = s.idMap.find(r->id);
        if (it != s.idMap.end()) s.Drop(it->second);  // the replaced call never runs
        s.FileId(r);
    }
    s.queue.push_back(r);
    return {r, r->generation};
}

void Async::KillById(std::string_view id) {
    if (id.empty()) {
        Log::Warning("Kill Error - id should not be null or empty");
        return;
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    auto it = s.idMap.find(id);
    if (it == s.idMap.end()) return;
    Record* r = it->second;
    s.idMap.erase(it);
    s.Drop(r);
}

void Async::KillByGroup(std::string_view group) {
    // Calls without a group are in no group: an empty name would otherwise kill all of them.
    if (group.empty()) {
        Log::Warning("KillGroup Error - group should not be null or empty");
        return;
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    for (std::size_t i = s.queue.size(); i-- > 0;) {
        Record* r = s.queue[i];
        if (r->removed || r->group != group) continue;
        s.UnfileId(r);
        s.Drop(r);
    }
}

void Async::Compact() {
    State& s = S();
    {
        std::lock_guard lock(s.locker);
        if (s.walking > 0 || s.compacting || s.removedCount == 0) return;
        s.compacting = true;
        std::size_t kept = 0;
        for (Record* r : s.queue) {
            if (r->removed) {
                s.releasing.push_back(r);
            } else {
                s.queue[kept++] = r;
            }
        }
        s.queue.resize(kept);
        s.removedCount = 0;
    }
    // Outside the lock: destroying a callback's captures may call back into the scheduler.
    for (Record* r : s.releasing) {
        r->callback = nullptr;
        r->WaitFunc = nullptr;
    }
    std::lock_guard lock(s.locker);
    s.free.insert(s.free.end(), s.releasing.begin(), s.releasing.end());
    s.releasing.clear();
    s.compacting = false;
}

// --- the component ---

bool Async::IsRegistered() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.api == this;
}

void Async::Awake() {
    State& s = S();
    bool duplicate = false;
    {
        std::lock_guard lock(s.locker);
        if (s.api && s.api != this) {
            duplicate = true;
        } else {
            s.api = this;
            s.isDestroyed = false;
            s.shutdownMark.reset();
            s.isPlaying = true;
            s.mainThreadKnown = true;
            s.mainThread = std::this_thread::get_id();
            s.realTime = GetTime().realtimeSinceStartup;
            s.gameTime = GetTime().time;
            s.DropAll();  // a new scheduler starts with an empty queue
        }
    }
    if (duplicate) {
        Log::Warning("Multiple Async found!!!");
        GetSceneManager().Destroy(*this);
        return;
    }
    Compact();
    GetSceneManager().DontDestroyOnLoad(GetSceneObject());
}

void Async::OnEnable() {
    if (!IsRegistered()) return;
    StopRoutine(_loop);
    _loop = StartRoutine(FrameLoop());
}

void Async::OnDisable() {
    StopRoutine(_loop);
    _loop = {};
}

void Async::OnDestroy() {
    State& s = S();
    auto mark = std::make_shared<const char>(0);
    {
        std::lock_guard lock(s.locker);
        if (s.api != this) return;
        s.api = nullptr;
        s.isDestroyed = true;
        s.shutdownMark = mark;
        s.DropAll();
    }
    // The mark lives in a listener list of this engine and goes with it.
    static const char kShutdownKey = 0;
    GetSceneManager().sceneLoaded.Add(bopper::Delegate<void(bopper::Scene&)>::FromCallable(
        &s, &kShutdownKey, [mark](bopper::Scene&) {}));
    Compact();
}

bopper::Routine Async::FrameLoop() {
    for (;;) {
        CheckQueue();
        co_await bopper::NextFrame{};
    }
}

void Async::CheckQueue() {
    State& s = S();
    const bopper::Time& clock = GetTime();
    {
        std::lock_guard lock(s.locker);
        s.realTime = clock.realtimeSinceStartup;
        s.gameTime = clock.time;
    }
    if (!onFrameUpdate.Empty()) {
        try {
            onFrameUpdate.Invoke();
        } catch (...) {
            Log::Exception("[Async] | onFrameUpdate | a listener failed: " + Log::Describe(std::current_exception()));
        }
    }

    std::unique_lock lock(s.locker);
    ++s.walking;
    Record* const outerCurrent = s.current;
    const std::uint64_t outerGeneration = s.currentGeneration;
    const double now = s.realTime;
    // Newest first; calls appended during the walk wait for the next frame.
    for (std::size_t i = s.queue.size(); i-- > 0;) {
        Record* r = s.queue[i];
        if (r->removed || !(r->time <= now)) continue;
        if (r->isDie || r->repeatCount < 0) {
            r->isDie = true;
            s.UnfileId(r);
            s.Drop(r);
            continue;
        }
        const std::uint64_t generation = r->generation;
        s.current = r;
        s.currentGeneration = generation;
        if (r->WaitFunc && !r->waitDone) {
            lock.unlock();
            bool ready = false;
            bool failed = false;
            try {
                ready = r->WaitFunc();
            } catch (...) {
                failed = true;
                Log::Exception("[Async] | Wait | a condition failed; the call is stopped: " +
                               Log::Describe(std::current_exception()));
            }
            lock.lock();
            if (r->generation != generation || r->isDie) continue;
            if (failed) {
                r->isDie = true;
                continue;
            }
            if (!ready) continue;
            r->waitDone = true;
        }
        r->repeatCount -= 1;
        r->time = r->repeatDelay + (r->speedUp ? r->time : now);
        lock.unlock();
        // The record stays valid: only this walk's compaction, after the loop, recycles records.
        try {
            r->callback();
        } catch (...) {
            Log::Exception("[Async] | Call | a callback failed: " + Log::Describe(std::current_exception()));
        }
        lock.lock();
    }
    s.current = outerCurrent;
    s.currentGeneration = outerGeneration;
    --s.walking;
    lock.unlock();
    Compact();
}

// --- the handle ---

Async::AsyncCallback::operator bool() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation);
}

bool Async::AsyncCallback::isAlive() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) && !_record->isDie && _record->repeatCount >= 0;
}

bool Async::AsyncCallback::isWaiting() const {
    State& s = S();
    {
        std::lock_guard lock(s.locker);
        if (!s.Valid(_record, _generation) || !_record->WaitFunc || _record->waitDone) return false;
    }
    // Main thread only, like the frame check, which is the only code that releases conditions.
    try {
        return !_record->WaitFunc();
    } catch (...) {
        Log::Exception("[Async] | isWaiting | the condition failed: " + Log::Describe(std::current_exception()));
        return false;
    }
}

Async::AsyncCallback Async::AsyncCallback::SetId(std::string_view newId) const {
    State& s = S();
    Async* api = nullptr;
    {
        std::lock_guard lock(s.locker);
        api = s.api;
    }
    if (api) api->SetId(*this, newId);
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::SetGroup(std::string_view newGroup) const {
    State& s = S();
    std::lock_guard lock(s.locker);
    if (s.Valid(_record, _generation)) _record->group.assign(newGroup);
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::Delay(double delay, bool add) const {
    if (!IsNumber(delay)) {
        Log::Warning("[Async] | Delay | the delay is not a number; the call keeps its time");
        return *this;
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    if (!s.Valid(_record, _generation)) return *this;
    _record->time = add ? s.realTime + delay : _record->time + delay;
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::Repeat(int count) const {
    State& s = S();
    std::lock_guard lock(s.locker);
    if (s.Valid(_record, _generation)) _record->repeatCount = count;
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::Repeat(int count, double interval) const {
    if (!IsNumber(interval)) {
        Log::Warning("[Async] | Repeat | the interval is not a number; the call keeps its interval");
        return Repeat(count);
    }
    State& s = S();
    std::lock_guard lock(s.locker);
    if (!s.Valid(_record, _generation)) return *this;
    _record->repeatCount = count;
    _record->repeatDelay = interval;
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::Stop() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    if (s.Valid(_record, _generation)) _record->isDie = true;
    return *this;
}

Async::AsyncCallback Async::AsyncCallback::AllowSpeedUp(bool value) const {
    State& s = S();
    std::lock_guard lock(s.locker);
    if (s.Valid(_record, _generation)) _record->speedUp = value;
    return *this;
}

std::string Async::AsyncCallback::Id() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) ? _record->id : std::string();
}

std::string Async::AsyncCallback::Group() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) ? _record->group : std::string();
}

bool Async::AsyncCallback::IsDie() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) && _record->isDie;
}

int Async::AsyncCallback::RepeatCount() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) ? _record->repeatCount : 0;
}

double Async::AsyncCallback::RepeatDelay() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) ? _record->repeatDelay : 0.0;
}

double Async::AsyncCallback::Time() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) ? _record->time : 0.0;
}

bool Async::AsyncCallback::SpeedUp() const {
    State& s = S();
    std::lock_guard lock(s.locker);
    return s.Valid(_record, _generation) && _record->speedUp;
}

}  // namespace com::vellum
