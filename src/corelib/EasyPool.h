// EasyPool: keeps copies of object templates for reuse, so that objects shown and removed many
// times a second (the match's flying arrows) are not made and destroyed each time. Pools are
// filed by text id, one per template. Taking reuses the oldest idle copy or makes exactly one new
// copy; returning makes the object idle again. The pool tells the objects nothing: it only
// activates or deactivates them (for pools with `autoActive`) and re-parents them.
//
// One component lives in the scene; it registers itself when it is created and from then on is
// reached through the static operations, which do nothing (or give none) while no live pool
// component is registered.
//
// Holds: the pools by id; the authored templates (`prefabs`) and configured pools
// (`prebuiltPools`), registered when the component is created. For the whole program: the record
// of which pool each handed-out object came from.
// Uses: Async, for delayed returns.
//
// A warm pool makes no object; taking and returning are queue operations plus one hash lookup and
// allocate nothing.
#pragma once

#include "corelib/RingQueue.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Lifetime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace com::vellum {

class EasyPool : public bopper::Component {
public:
    // A scene object that may be destroyed while it is referred to.
    class ObjectLink {
    public:
        ObjectLink() = default;
        // Implicit, so that a link is set like the pointer it holds: `pool.defaultParent = &lane;`.
        ObjectLink(bopper::SceneObject* object)
            : _object(object), _alive(object ? object->Token() : bopper::LivenessToken()) {}

        // The object while it exists and no destroy is pending for it; else nullptr.
        bopper::SceneObject* Get() const {
            return _object && _alive.IsAlive() && !_object->IsDestroyRequested() ? _object : nullptr;
        }
        bool IsSet() const { return _object != nullptr; }

    private:
        bopper::SceneObject* _object = nullptr;
        bopper::LivenessToken _alive;
    };

    // A template the pool copies: its name (the id under which AddPool files it) and the step that
    // makes one copy under `parent` (nullptr: at the top level), such as instantiating an object
    // template. A step that gives nullptr made nothing.
    struct Prefab {
        std::string name;
        std::function<bopper::SceneObject*(bopper::SceneObject* parent)> create;

        explicit operator bool() const { return static_cast<bool>(create); }
    };

    // One pool. Configured pools are authored in `prebuiltPools`; a pool made from a template has
    // the template's name as id, no default parent and `autoActive` false.
    struct Pool {
        std::string poolId;
        Prefab prefab;
        // Where a taken object goes when the caller names no parent.
        ObjectLink defaultParent;
        // Taken objects are activated and returned ones deactivated.
        bool autoActive = false;
        // The idle copies, oldest returned first. Copies destroyed elsewhere are skipped when met.
        RingQueue<ObjectLink> lstPrefab;
        // Copies this pool has made.
        std::size_t createdCount = 0;
    };

    // Templates for which a pool is made at start.
    std::vector<Prefab> prefabs;
    // Pools configured in the scene, registered at start in list order.
    std::vector<Pool> prebuiltPools;

    // --- static operations ---

    // The registered pool component while it is alive; else nullptr.
    static EasyPool* Instance();

    // An object of the pool `poolId` (step A: the oldest idle live copy, else one new copy), placed
    // under `parent` or the pool's default parent. Nullptr for an unknown pool or one that cannot
    // make a copy.
    static bopper::SceneObject* Get(std::string_view poolId, bopper::SceneObject* parent = nullptr);
    // The same from the pool of `sample`, made first if there is none.
    static bopper::SceneObject* Get(const Prefab& sample, bopper::SceneObject* parent = nullptr);
    // The taken object's first component of type T; nullptr if no object was taken.
    template <class T>
    static T* Get(std::string_view poolId, bopper::SceneObject* parent = nullptr) {
        bopper::SceneObject* object = Get(poolId, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Get(const Prefab& sample, bopper::SceneObject* parent = nullptr) {
        bopper::SceneObject* object = Get(sample, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Gives an object taken with Get back to its pool; others are ignored. A second return of an
    // object that is already idle is refused with a warning.
    static void Return(bopper::SceneObject* go);
    // The same after `delaySecs` seconds of real time, through Async under the id of the object's
    // instance number; a later delayed return of the object replaces a pending one. If the object
    // is returned and taken again before then, the pending return does nothing.
    static void Return(bopper::SceneObject* go, double delaySecs);
    // The pool exists and has an idle live copy; destroyed copies at the head of its queue are dropped.
    static bool CheckExistPoolId(std::string_view poolId);
    // The id under which AddPool files `sample`: its name.
    static std::string GetId(const Prefab& sample);

    // --- component operations ---

    // CleanPool, then registers `prebuiltPools` in order, then a pool for each of `initPrefabs`.
    // A configured pool whose id is already in the list is refused with an error and skipped; one
    // registered by an earlier InitPool is kept as it is.
    void InitPool(const std::vector<Prefab>& initPrefabs);
    void internal_Init();
    // A pool for the template under its name, unless a pool has that id.
    void AddPool(const Prefab& sample);
    // Makes `count` copies of the pool's template under `parent` and returns each to the pool.
    // Nothing for an unknown pool, a pool without a template, or a count below 1.
    void AddObject(std::string_view poolId, int count, bopper::SceneObject* parent = nullptr);
    // The pool-level halves of taking and returning (steps A and B).
    bopper::SceneObject* GetFromPool(std::string_view poolId, bopper::SceneObject* parent = nullptr);
    void ReturnToPool(std::string_view poolId, bopper::SceneObject* objectToReturn);
    // Destroys every idle copy of every pool; the pools stay, and the destroyed copies are skipped later.
    void CleanPool();
    bool CheckExistPool(std::string_view poolId) const;
    Pool* GetPool(std::string_view poolId) const;
    // The pool's idle queue; nullptr for no pool.
    RingQueue<ObjectLink>* GetListPrefab(Pool* pool) const;

    // Copies made by this component's pools.
    std::size_t CreatedCount() const { return _createdCount; }

protected:
    // Registers this component as the pool, forgets handed-out objects that no longer exist, then
    // InitPool(prefabs).
    void Awake() override;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    // Where a handed-out object came from. `take` changes with every taking, so a delayed return
    // can tell whether the object was taken again since.
    struct Handout {
        bopper::LivenessToken alive;
        std::string poolId;
        std::uint64_t take = 0;
        bool idle = false;
    };
    using HandoutMap = std::unordered_map<const bopper::SceneObject*, Handout>;

    // Keyed by the object's address; an entry whose object is gone is stale and is overwritten.
    static HandoutMap& Map();
    static Handout* FindHandout(const bopper::SceneObject* go);
    static void ReturnLater(bopper::SceneObject* go, std::uint64_t take);

    bopper::SceneObject* Take(Pool& pool, bopper::SceneObject* parent);
    void Give(Pool& pool, bopper::SceneObject& go, Handout* handout);
    void ReturnHandout(bopper::SceneObject& go, Handout& handout);

    std::unordered_map<std::string, std::unique_ptr<Pool>, StringHash, std::equal_to<>> poolDictionary;
    std::size_t _createdCount = 0;

    static inline EasyPool* _instance = nullptr;
    static inline bopper::LivenessToken _instanceAlive;
    static inline std::uint64_t _takes = 0;
};

}  // namespace com::vellum
