// Scene: the object store, kept sorted by instance id so finds run in creation order.
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace bopper {
namespace {

// The order lower_bound searches by; RootBefore is the same test for the raw pointers in _roots.
bool Before(const std::unique_ptr<SceneObject>& a, std::uint64_t id) { return a->InstanceId() < id; }
bool RootBefore(const SceneObject* a, std::uint64_t id) { return a->InstanceId() < id; }

}  // namespace

Scene::Scene(Engine& engine, std::string name, bool persistent)
    : _engine(&engine), _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() {
    // Children are released before their parents (reverse creation order) so none sees a freed parent.
    while (!_objects.empty()) _objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (_unloaded) {
        Log::Error("[Scene] | CreateObject | '" + name + "': scene '" + _name + "' is no longer loaded; made in the active scene");
        // The parent is passed on unchanged, so a live one still decides the scene in that second
        // call.
        return _engine->GetSceneManager().ActiveScene().CreateObject(std::move(name), parent);
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("[Scene] | CreateObject | '" + name + "': the parent is destroyed; made at the root");
        parent = nullptr;
    }
    // A child is stored in its parent's scene even when CreateObject was called on another, so
    // parent and child share one owner.
    Scene& target = parent ? *parent->GetScene() : *this;
    std::unique_ptr<SceneObject> owned(new SceneObject(target, std::move(name), _engine->NextSerial(), parent));
    SceneObject& object = *owned;
    target._objects.push_back(std::move(owned));  // the newest id: the order holds
    if (parent) {
        parent->_children.push_back(&object);
    } else {
        // The newest id goes last here too, which keeps _roots sorted for the binary search in
        // RemoveRoot.
        target._roots.push_back(&object);
    }
    return object;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        // An object queued by Destroy is skipped even before the flush takes it; an inactive one
        // is still found.
        if (o->IsAlive() && !o->IsDestroyRequested() && o->Name() == name) return o.get();
    }
    return nullptr;
}

// Objects arriving from another scene keep their old ids, so they cannot simply be appended: with
// ids 3 and 9 present, 5 goes between them.
void Scene::Insert(std::unique_ptr<SceneObject> object) {
    auto at = std::lower_bound(_objects.begin(), _objects.end(), object->InstanceId(), Before);
    _objects.insert(at, std::move(object));
}

// Hands ownership to the caller without moving the object in memory, so raw pointers to it stay
// valid. lower_bound may stop at a later id, hence the identity check; an object not held here
// gives nullptr.
std::unique_ptr<SceneObject> Scene::Extract(SceneObject& object) {
    auto at = std::lower_bound(_objects.begin(), _objects.end(), object.InstanceId(), Before);
    if (at == _objects.end() || at->get() != &object) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*at);
    _objects.erase(at);
    return owned;
}

void Scene::AddRoot(SceneObject& object) {
    auto at = std::lower_bound(_roots.begin(), _roots.end(), object.InstanceId(), RootBefore);
    _roots.insert(at, &object);
}

// Does nothing when the object is not listed as a root.
void Scene::RemoveRoot(SceneObject& object) {
    auto at = std::lower_bound(_roots.begin(), _roots.end(), object.InstanceId(), RootBefore);
    if (at != _roots.end() && *at == &object) _roots.erase(at);
}

}  // namespace bopper
