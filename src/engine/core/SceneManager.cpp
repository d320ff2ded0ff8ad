// SceneManager: loads, activity changes, reparenting and destruction, all safe to call from hooks.
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <exception>

namespace bopper {
namespace {

// Hooks that keep creating and destroying objects cannot hold a flush or a load forever.
constexpr int kMaxPasses = 16;

}  // namespace

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _persistent(new Scene(engine, "DontDestroyOnLoad", true)),
      _active(new Scene(engine, "", false)) {}

SceneManager::~SceneManager() {
    // Objects already taken out of their scenes are released while both scenes still exist.
    ReleaseDestroyed();
    // Whatever is left (only after a failed shutdown) goes without hooks.
    _active.reset();
    _persistent.reset();
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    if (!builder) {
        Log::Error("[SceneManager] | RegisterScene | '" + name + "': no builder given");
        return;
    }
    auto [it, added] = _builders.insert_or_assign(std::move(name), std::move(builder));
    // `name` has been moved from by now, so the message reads the key from the map.
    if (!added) Log::Warning("[SceneManager] | RegisterScene | '" + it->first + "' registered again; the new builder replaces the old");
}

bool SceneManager::HasScene(std::string_view name) const { return _builders.find(name) != _builders.end(); }

// Only records the name; FlushLoad does the work at the end of the frame. A later call replaces an
// earlier one, so asking for A and then B in one frame builds only B, while an unknown name leaves
// the earlier request in place.
void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("[SceneManager] | LoadScene | unknown scene '" + std::string(name) + "'");
        return;
    }
    _pending.assign(name);
    _hasPending = true;
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    return _active->CreateObject(std::move(name), parent);
}

SceneObject* SceneManager::Find(std::string_view name) const {
    // A persistent object hides one of the same name in the active scene.
    if (SceneObject* o = _persistent->Find(name)) return o;
    return _active->Find(name);
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (!object.IsAlive()) return;
    if (object._parent) {
        Log::Warning("[SceneManager] | DontDestroyOnLoad | '" + object._name + "' is not a root object; ignored");
        return;
    }
    if (object._scene == _persistent.get()) return;
    // Must come before MoveSubtree, which changes object._scene but leaves the root lists alone;
    // afterwards the old scene's list could no longer be reached through the object.
    object._scene->RemoveRoot(object);
    MoveSubtree(object, *_persistent);
    _persistent->AddRoot(object);
}

bool SceneManager::Findable(const SceneObject& o, bool includeInactive) {
    return o.IsAlive() && (includeInactive || o._activeInHierarchy) && !o.IsDestroyRequested();
}

// --- destruction ---

void SceneManager::Destroy(SceneObject& object) {
    if (!object.IsAlive() || object._destroyRequested) return;
    object._destroyRequested = true;
    // The object stays alive until FlushDestroys. The token lets the flush see that something else
    // ended it first, and the flag above keeps a second request out of the queue.
    _destroyQueue.push_back({&object, nullptr, object.Token()});
}

void SceneManager::Destroy(Component& component) {
    if (!component.IsAlive() || component._destroyRequested) return;
    component._destroyRequested = true;
    _destroyQueue.push_back({nullptr, &component, component.Token()});
}

// Hooks run before this returns, but the memory is kept in _deadObjects until ReleaseDestroyed.
void SceneManager::DestroyImmediate(SceneObject& object) { DestroyObjectNow(object); }

void SceneManager::DestroyImmediate(Component& component) {
    if (!component.IsAlive()) return;
    EndComponent(component);
    auto& list = component._object->_components;
    // Searched only after the hooks have run, since they may have changed the component list and
    // any earlier position would be stale.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (at != list.end()) {
        _deadComponents.push_back(std::move(*at));
        list.erase(at);
    }
}

void SceneManager::EndComponent(Component& c) {
    if (c._destroyed) return;
    // Set before the hooks, so a hook that destroys this component again returns at the check
    // above.
    c._destroyed = true;
    c.StopAllRoutines();
    if (c._activeAndEnabled) {
        c._activeAndEnabled = false;
        // Leaves the loop before OnDisable, so it is already off the update list while its hooks
        // run.
        _engine.Loop().Delist(c);
        c.CallHook(&Component::OnDisable, "OnDisable");
    }
    // A component that was never awoken gets no OnDestroy. Its lifetime ends only after the hooks.
    if (c._awoken) c.CallHook(&Component::OnDestroy, "OnDestroy");
    c._lifetime.End();
}

// Appends parents before their children to the shared scratch list; the caller notes the size
// beforehand and cuts back to it.
void SceneManager::CollectSubtree(SceneObject& root) {
    _objectScratch.push_back(&root);
    for (SceneObject* child : root._children) CollectSubtree(*child);
}

void SceneManager::DestroyObjectNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    // _objectScratch serves as a stack because hooks can re-enter. With base 0 and end 3, a nested
    // call works from index 3 up and resizes back to 3, leaving this range intact. Indexes are
    // used because growth may reallocate the vector and invalidate iterators.
    const std::size_t base = _objectScratch.size();
    CollectSubtree(object);
    const std::size_t end = _objectScratch.size();
    // Marked first, so hooks below see the whole subtree as gone and cannot add to it.
    for (std::size_t i = base; i < end; ++i) _objectScratch[i]->_destroyed = true;

    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = _objectScratch[i];
        const std::size_t cBase = _componentScratch.size();
        // A copy of the pointers, so hooks that change the object's component list do not disturb
        // this walk.
        for (const auto& c : o->_components) _componentScratch.push_back(c.get());
        const std::size_t cEnd = _componentScratch.size();
        for (std::size_t j = cBase; j < cEnd; ++j) EndComponent(*_componentScratch[j]);
        _componentScratch.resize(cBase);
    }

    // Only the top object is unlinked; those below keep their links to one another and leave the
    // scene together.
    if (object._parent) {
        auto& siblings = object._parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object._parent = nullptr;
    } else {
        object._scene->RemoveRoot(object);
    }
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = _objectScratch[i];
        o->_lifetime.End();
        // Ownership moves to _deadObjects, so pointers held by callers further up the stack stay
        // valid until ReleaseDestroyed.
        if (auto owned = o->_scene->Extract(*o)) _deadObjects.push_back(std::move(owned));
    }
    _objectScratch.resize(base);
}

// Hooks may create new roots while the old ones go, so the list is read afresh in each pass.
// Whatever remains after kMaxPasses is left in the scene.
void SceneManager::DestroyRoots(Scene& scene) {
    for (int pass = 0; pass < kMaxPasses && !scene._roots.empty(); ++pass) {
        const std::size_t base = _objectScratch.size();
        _objectScratch.insert(_objectScratch.end(), scene._roots.begin(), scene._roots.end());
        const std::size_t end = _objectScratch.size();
        for (std::size_t i = base; i < end; ++i) {
            SceneObject* o = _objectScratch[i];
            // A hook earlier in this pass may have destroyed this root or moved it to the
            // persistent scene, where it must survive.
            if (o->IsAlive() && o->_scene == &scene) DestroyObjectNow(*o);
        }
        _objectScratch.resize(base);
    }
}

void SceneManager::FlushDestroys() {
    for (int pass = 0; pass < kMaxPasses && !_destroyQueue.empty(); ++pass) {
        // Swapping lets hooks queue further destroys without changing the batch being walked; the
        // next pass takes them. Requests left after the last pass wait for the next flush.
        _destroyBatch.swap(_destroyQueue);
        for (const PendingDestroy& d : _destroyBatch) {
            // An entry can be dead before its turn: a child queued along with its parent has gone
            // with the parent. The raw pointers are used only after this check.
            if (!d.token.IsAlive()) continue;
            if (d.object) {
                DestroyObjectNow(*d.object);
            } else {
                DestroyImmediate(*d.component);
            }
        }
        _destroyBatch.clear();
    }
}

void SceneManager::FlushLoad() {
    if (!_hasPending) return;
    // Cleared before any hook or builder runs, so a LoadScene made from one of them is kept for
    // the next FlushLoad.
    _hasPending = false;
    const std::string name = std::move(_pending);
    _pending.clear();
    auto builder = _builders.find(name);
    if (builder == _builders.end()) return;

    DestroyRoots(*_active);
    // From here CreateObject on the old scene passes to the active one. The scene itself is kept
    // in _deadScenes, so references to it hold until ReleaseDestroyed.
    _active->_unloaded = true;
    _deadScenes.push_back(std::move(_active));
    _active.reset(new Scene(_engine, name, false));

    // A builder that throws leaves its partly built scene active, and sceneLoaded is still invoked
    // with it.
    try {
        builder->second(*_active);
    } catch (...) {
        Log::Exception("[SceneManager] | LoadScene | '" + name + "' | the builder failed: " +
                       Log::Describe(std::current_exception()));
    }
    try {
        sceneLoaded.Invoke(*_active);
    } catch (...) {
        Log::Exception("[SceneManager] | sceneLoaded | '" + name + "' | " + Log::Describe(std::current_exception()));
    }
}

void SceneManager::ReleaseDestroyed() {
    // Destructors may destroy more; each round releases what the previous one left.
    while (!_deadComponents.empty() || !_deadObjects.empty()) {
        // Swapped out before clearing, so a destructor that adds to _deadComponents does not
        // change the vector being cleared.
        _releasingComponents.swap(_deadComponents);
        _releasingComponents.clear();
        _releasingObjects.swap(_deadObjects);
        _releasingObjects.clear();
    }
    // Scenes go last, so the released objects' _scene pointers stay valid through their
    // destructors.
    _deadScenes.clear();
}

void SceneManager::DestroyAll() {
    // Drops a requested load, so no scene is built during shutdown.
    _hasPending = false;
    DestroyRoots(*_active);
    DestroyRoots(*_persistent);
    // Entries still queued may point at what ReleaseDestroyed is about to free.
    _destroyQueue.clear();
    ReleaseDestroyed();
}

// Collects the components of both scenes first, persistent ones leading, because the hooks may
// create, move or destroy objects while the calls go out.
void SceneManager::Broadcast(void (Component::*hook)(bool), bool value, const char* name) {
    const std::size_t base = _componentScratch.size();
    for (const Scene* scene : {_persistent.get(), _active.get()}) {
        for (const auto& o : scene->_objects) {
            for (const auto& c : o->_components) _componentScratch.push_back(c.get());
        }
    }
    const std::size_t end = _componentScratch.size();
    for (std::size_t i = base; i < end; ++i) {
        Component* c = _componentScratch[i];
        // Checked just before each call, as an earlier hook may have changed the answer. A
        // disabled component is still called if it has been awoken and its object is active in the
        // hierarchy.
        if (c->IsAlive() && c->_awoken && c->_object->_activeInHierarchy) c->CallHook(hook, value, name);
    }
    _componentScratch.resize(base);
}

// --- components, activity and hierarchy ---

Component& SceneManager::Attach(SceneObject& object, std::unique_ptr<Component> component) {
    if (!component) {
        Log::Error("[SceneObject] | AddComponent | '" + object._name + "': no component given");
        // The caller still needs a component: an inert one that is never woken.
        component = std::make_unique<Component>();
        // Makes EndComponent return at once if it ever gets this component. The returned reference
        // lasts until the next ReleaseDestroyed.
        component->_destroyed = true;
        component->_object = &object;
        component->_engine = &_engine;
        Component& inert = *component;
        _deadComponents.push_back(std::move(component));
        return inert;
    }
    // Moving the unique_ptr below does not move the component, so this reference stays good.
    Component& c = *component;
    c._object = &object;
    c._engine = &_engine;
    c._serial = _engine.NextSerial();
    if (!object.IsAlive()) {
        Log::Error("[SceneObject] | AddComponent | " + c.TypeName() + " on '" + object._name +
                   "': the object is destroyed; the component is never woken");
        c._destroyed = true;
        c._lifetime.End();
        _deadComponents.push_back(std::move(component));
        return c;
    }
    object._components.push_back(std::move(component));
    // Called once the object, engine, serial and list entry are all in place.
    c.SyncState();
    return c;
}

void SceneManager::RefreshActive(SceneObject& object) {
    // A root has no parent to hold it back, so its state follows its own _activeSelf.
    RefreshSubtree(object, object._parent ? object._parent->_activeInHierarchy : true);
}

void SceneManager::RefreshSubtree(SceneObject& o, bool parentActive) {
    if (!o.IsAlive()) return;
    // An object with _activeSelf set is still inactive under an inactive parent, and comes back by
    // itself when the parent does.
    const bool want = parentActive && o._activeSelf;
    // Below an object whose state holds, every state holds already.
    if (want == o._activeInHierarchy) return;
    // Stored before SyncState runs, so the components and any nested refresh work from the new
    // state.
    o._activeInHierarchy = want;

    const std::size_t cBase = _componentScratch.size();
    for (const auto& c : o._components) _componentScratch.push_back(c.get());
    const std::size_t cEnd = _componentScratch.size();
    for (std::size_t j = cBase; j < cEnd; ++j) _componentScratch[j]->SyncState();
    _componentScratch.resize(cBase);

    const std::size_t base = _objectScratch.size();
    _objectScratch.insert(_objectScratch.end(), o._children.begin(), o._children.end());
    const std::size_t end = _objectScratch.size();
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* child = _objectScratch[i];
        // A hook may have moved the child elsewhere or deactivated this object meanwhile.
        if (child->_parent == &o) RefreshSubtree(*child, o._activeInHierarchy);
    }
    _objectScratch.resize(base);
}

void SceneManager::Reparent(SceneObject& object, SceneObject* parent) {
    if (!object.IsAlive() || object._parent == parent) return;
    if (parent) {
        if (!parent->IsAlive()) {
            Log::Error("[SceneObject] | SetParent | '" + object._name + "': the new parent is destroyed");
            return;
        }
        // Starts at the new parent itself, so putting an object under itself is refused as well. A
        // cycle would make this walk and CollectSubtree endless.
        for (const SceneObject* p = parent; p; p = p->_parent) {
            if (p == &object) {
                Log::Error("[SceneObject] | SetParent | '" + object._name + "' cannot go under '" + parent->_name +
                           "', which is itself or below it");
                return;
            }
        }
    }
    if (object._parent) {
        auto& siblings = object._parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    } else {
        object._scene->RemoveRoot(object);
    }
    // An object detached to the root stays in the scene it is in, so leaving a persistent parent
    // does not make it unload with the active scene.
    Scene& target = parent ? *parent->_scene : *object._scene;
    if (&target != object._scene) MoveSubtree(object, target);
    object._parent = parent;
    if (parent) {
        // Children stand in the order they were attached, whereas AddRoot sorts roots by id.
        parent->_children.push_back(&object);
    } else {
        target.AddRoot(object);
    }
    // Comes last because it reads the new _parent, and the hooks it may set off should find the
    // hierarchy complete.
    RefreshActive(object);
}

// Moves ownership only; the callers update the root lists. Insert places each object by id, so the
// target scene stays in creation order.
void SceneManager::MoveSubtree(SceneObject& root, Scene& to) {
    const std::size_t base = _objectScratch.size();
    CollectSubtree(root);
    const std::size_t end = _objectScratch.size();
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = _objectScratch[i];
        if (auto owned = o->_scene->Extract(*o)) to.Insert(std::move(owned));
        // Changed only after Extract, which has to look in the old scene.
        o->_scene = &to;
    }
    _objectScratch.resize(base);
}

}  // namespace bopper
