// EasyPool: taking, returning, filling and cleaning pools, and the record of handed-out objects.
#include "corelib/EasyPool.h"

#include "corelib/Async.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace com::vellum {

using bopper::Log;
using bopper::SceneObject;

// --- static operations ---

EasyPool* EasyPool::Instance() { return _instance && _instanceAlive.IsAlive() ? _instance : nullptr; }

// Shared by the whole program, so an object handed out under one pool component can be returned
// under a later one, provided that has a pool with the same id.
EasyPool::HandoutMap& EasyPool::Map() {
    static HandoutMap map;
    return map;
}

EasyPool::Handout* EasyPool::FindHandout(const SceneObject* go) {
    HandoutMap& map = Map();
    auto it = map.find(go);
    // The lookup reads only the address; the object is touched once its entry shows it alive.
    if (it == map.end() || !it->second.alive.IsAlive()) return nullptr;
    return &it->second;
}

SceneObject* EasyPool::Get(std::string_view poolId, SceneObject* parent) {
    EasyPool* self = Instance();
    if (!self) return nullptr;
    Pool* pool = self->GetPool(poolId);
    if (!pool) return nullptr;
    SceneObject* go = self->Take(*pool, parent);
    if (!go) return nullptr;
    // AddObject has normally made the record already. A new one is needed for an object that came
    // into the queue through ReturnToPool without ever being recorded.
    auto [it, added] = Map().try_emplace(go);
    Handout& handout = it->second;
    if (added || !handout.alive.IsAlive()) {
        // New, or a stale entry of a destroyed object that had the same address.
        handout.alive = go->Token();
        handout.poolId.assign(pool->poolId);
    }
    // A new number for each taking makes delayed returns asked for during an earlier taking void.
    handout.take = ++_takes;
    handout.idle = false;
    return go;
}

SceneObject* EasyPool::Get(const Prefab& sample, SceneObject* parent) {
    EasyPool* self = Instance();
    if (!self) return nullptr;
    // Does nothing if the name is already filed, so a different sample with the same name gets
    // copies from the first one's pool.
    self->AddPool(sample);
    return Get(sample.name, parent);
}

void EasyPool::Return(SceneObject* go) {
    EasyPool* self = Instance();
    if (!self || !go) return;
    // An object without a live record, because the pool never made it or it has been destroyed, is
    // ignored silently.
    if (Handout* handout = FindHandout(go)) self->ReturnHandout(*go, *handout);
}

void EasyPool::Return(SceneObject* go, double delaySecs) {
    EasyPool* self = Instance();
    if (!self || !go) return;
    Handout* handout = FindHandout(go);
    if (!handout) return;
    char id[24];
    std::snprintf(id, sizeof id, "%llu", static_cast<unsigned long long>(go->InstanceId()));
    // Remembered to recognise this taking. If it is 7 and the object is returned and taken again
    // as 8 before the delay ends, ReturnLater finds 8 and leaves the object with its new holder.
    const std::uint64_t take = handout->take;
    // Two words of capture: std::function keeps them inline, so a delayed return allocates nothing.
    if (!Async::Call([go, take] { ReturnLater(go, take); }, delaySecs, id)) {
        // Without a scheduler the object would never come back.
        Log::Warning("[EasyPool] | Return | no scheduler for a delayed return; '" + go->Name() +
                     "' is returned now");
        self->ReturnHandout(*go, *handout);
    }
}

// Looks everything up again, because the component or the object may have gone during the delay;
// go is only an address until FindHandout confirms it. If the object was returned but not taken
// again, the numbers still match and Give refuses it with a warning.
void EasyPool::ReturnLater(SceneObject* go, std::uint64_t take) {
    EasyPool* self = Instance();
    if (!self) return;
    Handout* handout = FindHandout(go);
    // Gone, or returned and taken again since this return was asked for.
    if (!handout || handout->take != take) return;
    self->ReturnHandout(*go, *handout);
}

bool EasyPool::CheckExistPoolId(std::string_view poolId) {
    EasyPool* self = Instance();
    if (!self) return false;
    Pool* pool = self->GetPool(poolId);
    if (!pool) return false;
    while (!pool->lstPrefab.Empty() && !pool->lstPrefab.Front().Get()) pool->lstPrefab.Pop();
    return !pool->lstPrefab.Empty();
}

std::string EasyPool::GetId(const Prefab& sample) { return sample.name; }

// --- component operations ---

void EasyPool::Awake() {
    _instance = this;
    _instanceAlive = Token();
    // Records of destroyed objects are otherwise left in the map until their address is used
    // again; this is the one place that erases them.
    std::erase_if(Map(), [](const auto& entry) { return !entry.second.alive.IsAlive(); });
    InitPool(prefabs);
}

void EasyPool::internal_Init() { InitPool(prefabs); }

void EasyPool::InitPool(const std::vector<Prefab>& initPrefabs) {
    CleanPool();
    // The views point into the ids in prebuiltPools, which must not change during the loop.
    std::vector<std::string_view> listed;
    for (const Pool& configured : prebuiltPools) {
        // Checked against this list and not poolDictionary, so that a duplicate in the
        // configuration is an error while a pool kept from an earlier InitPool passes quietly.
        if (std::find(listed.begin(), listed.end(), configured.poolId) != listed.end()) {
            Log::Error("[EasyPool] | InitPool | the pool id '" + configured.poolId +
                       "' is configured twice; the later pool is skipped");
            continue;
        }
        listed.push_back(configured.poolId);
        if (poolDictionary.find(configured.poolId) != poolDictionary.end()) continue;  // an earlier InitPool
        poolDictionary.emplace(configured.poolId, std::make_unique<Pool>(configured));
    }
    for (const Prefab& sample : initPrefabs) AddPool(sample);
}

void EasyPool::AddPool(const Prefab& sample) {
    if (!sample) {
        Log::Warning("[EasyPool] | AddPool | '" + sample.name + "': the template cannot make copies; no pool is made");
        return;
    }
    if (poolDictionary.find(sample.name) != poolDictionary.end()) return;
    auto pool = std::make_unique<Pool>();
    pool->poolId = sample.name;
    pool->prefab = sample;
    poolDictionary.emplace(sample.name, std::move(pool));
}

void EasyPool::AddObject(std::string_view poolId, int count, SceneObject* parent) {
    Pool* pool = GetPool(poolId);
    if (!pool || !pool->prefab || count < 1) return;
    for (int i = 0; i < count; ++i) {
        SceneObject* copy = nullptr;
        try {
            copy = pool->prefab.create(parent);
        } catch (...) {
            // One failure ends the whole batch; the copies made before it stay in the pool and
            // stay counted.
            Log::Exception("[EasyPool] | AddObject | '" + pool->poolId +
                           "': making a copy failed: " + Log::Describe(std::current_exception()));
            return;
        }
        if (!copy) {
            Log::Error("[EasyPool] | AddObject | '" + pool->poolId + "': the template made no object");
            return;
        }
        ++pool->createdCount;
        ++_createdCount;
        // The copy's record is made now, while warming, so that handing it out later allocates nothing.
        auto [it, added] = Map().try_emplace(copy);
        Handout& handout = it->second;
        // Every field is set, even on an existing record, since that can only be left from a
        // destroyed object at the same address.
        handout.alive = copy->Token();
        handout.poolId.assign(pool->poolId);
        // Zero means never handed out: _takes is raised before use, so real takings start at 1.
        // Give relies on this to choose whether to warn.
        handout.take = 0;
        // Must be false before Give, which would otherwise refuse the copy as already idle and
        // never queue it.
        handout.idle = false;
        Give(*pool, *copy, &handout);
    }
}

SceneObject* EasyPool::GetFromPool(std::string_view poolId, SceneObject* parent) {
    Pool* pool = GetPool(poolId);
    if (!pool) return nullptr;
    SceneObject* go = Take(*pool, parent);
    if (!go) return nullptr;
    // Unlike Get, this only updates a record that exists; an unrecorded object is handed out
    // without one, and Return will then ignore it.
    if (Handout* handout = FindHandout(go)) {
        handout->take = ++_takes;
        handout->idle = false;
    }
    return go;
}

void EasyPool::ReturnToPool(std::string_view poolId, SceneObject* objectToReturn) {
    if (!objectToReturn || !objectToReturn->IsAlive() || objectToReturn->IsDestroyRequested()) return;
    Pool* pool = GetPool(poolId);
    if (!pool) return;
    // An object without a record is accepted too and joins this pool, but then nothing guards it
    // against being queued twice.
    Give(*pool, *objectToReturn, FindHandout(objectToReturn));
}

void EasyPool::CleanPool() {
    for (auto& [id, pool] : poolDictionary) {
        const RingQueue<ObjectLink>& idle = pool->lstPrefab;
        for (std::size_t i = 0; i < idle.Count(); ++i) {
            // The links stay in the queue. Once a destroy is pending, ObjectLink::Get gives null,
            // so Take drops them when it meets them. Copies in use are not touched.
            if (SceneObject* copy = idle.At(i).Get()) GetSceneManager().Destroy(*copy);
        }
    }
}

bool EasyPool::CheckExistPool(std::string_view poolId) const { return GetPool(poolId) != nullptr; }

EasyPool::Pool* EasyPool::GetPool(std::string_view poolId) const {
    auto it = poolDictionary.find(poolId);
    return it == poolDictionary.end() ? nullptr : it->second.get();
}

RingQueue<EasyPool::ObjectLink>* EasyPool::GetListPrefab(Pool* pool) const {
    return pool ? &pool->lstPrefab : nullptr;
}

// --- taking and giving back ---

SceneObject* EasyPool::Take(Pool& pool, SceneObject* parent) {
    // The caller's parent comes first. A default parent that has been destroyed reads as null, the
    // same as none being set.
    SceneObject* target = parent ? parent : pool.defaultParent.Get();
    SceneObject* go = nullptr;
    // The first pass looks for an idle copy and, failing that, has AddObject queue one; the second
    // pass takes it out. If no copy could be made, the second pass finds nothing and Take gives
    // null instead of trying for ever.
    for (int attempt = 0; attempt < 2 && !go; ++attempt) {
        // Destroyed copies come out and are dropped.
        while (!go && !pool.lstPrefab.Empty()) {
            go = pool.lstPrefab.Front().Get();
            pool.lstPrefab.Pop();
        }
        // The pool grows by exactly one copy when it has no idle live one.
        if (!go && attempt == 0) AddObject(pool.poolId, 1, target);
    }
    if (!go) return nullptr;
    if (pool.autoActive) go->SetActive(true);
    go->SetParent(target);
    return go;
}

void EasyPool::Give(Pool& pool, SceneObject& go, Handout* handout) {
    // The idle flag keeps an object from being in the queue twice, where two takers would receive
    // the same one.
    if (handout && handout->idle) {
        // A copy made while warming and never handed out is as good as unknown here.
        if (handout->take != 0)
            Log::Warning("[EasyPool] | Return | '" + go.Name() + "' is already idle in its pool; ignored");
        return;
    }
    if (pool.autoActive) go.SetActive(false);
    pool.lstPrefab.Push(ObjectLink(&go));
    if (handout) handout->idle = true;
}

void EasyPool::ReturnHandout(SceneObject& go, Handout& handout) {
    if (go.IsDestroyRequested()) return;
    // Found by the recorded id in the current component, so the caller need not know the pool; if
    // that id is not registered here, the object is left as it is.
    Pool* pool = GetPool(handout.poolId);
    if (!pool) return;
    Give(*pool, go, &handout);
}

}  // namespace com::vellum
