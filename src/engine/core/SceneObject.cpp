// SceneObject: activity, hierarchy and components; changes that call hooks go through the scene manager.
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace bopper {

// Keeps a node's own state and answers queries by walking parent links or the child list.
// SetActive, SetParent and AddComponent go through the scene to its manager. The constructor
// copies the parent's activity and stores the pointer, but does not enter the new object in the
// parent's child list.
SceneObject::SceneObject(Scene& scene, std::string name, std::uint64_t serial, SceneObject* parent)
    : _scene(&scene),
      _name(std::move(name)),
      _serial(serial),
      _transform(*this),
      _parent(parent),
      _activeInHierarchy(parent ? parent->_activeInHierarchy : true) {}

SceneObject::~SceneObject() {
    // Components go first, while the object they belong to is still whole.
    _components.clear();
}

Engine& SceneObject::GetEngine() const { return _scene->GetEngine(); }

// The new flag is stored before RefreshActive runs, so the manager reads the wanted state. Setting
// the same value again does nothing.
void SceneObject::SetActive(bool active) {
    if (_destroyed || _activeSelf == active) return;
    _activeSelf = active;
    GetEngine().GetSceneManager().RefreshActive(*this);
}

void SceneObject::SetParent(SceneObject* parent) { GetEngine().GetSceneManager().Reparent(*this, parent); }

int SceneObject::RenderLayer() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o->layer != 0) return o->layer;
    return 0;
}

// "Panel/Button" first matches "Panel", then searches its children for "Button". Of live siblings
// sharing a name the first is taken, with no return to the others if the rest of the path fails.
// An empty path gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : at->_children) {
            if (child->IsAlive() && child->_name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::CreateChild(std::string name) { return _scene->CreateObject(std::move(name), this); }

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    return GetEngine().GetSceneManager().Attach(*this, std::move(component));
}

// Walks up the parents because a mark on any ancestor counts for this object too.
bool SceneObject::IsDestroyRequested() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (o->_destroyRequested) return true;
    }
    return false;
}

}  // namespace bopper
