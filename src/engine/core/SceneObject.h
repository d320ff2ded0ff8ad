// SceneObject: a named node of a scene with an active flag, a parent and children, a Transform
// and the components it owns. Destroying it destroys its children and components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/events/Lifetime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace bopper {

class Engine;
class Scene;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetActive(bool active);
    bool IsActiveSelf() const { return _activeSelf; }
    // Active itself and every object above it.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }

    // Local position, rotation and scale are kept. A parent in another scene takes the object
    // (and its children) into that scene; nullptr makes it a root of the scene it is in.
    // A destroyed parent, or one below this object, is refused with an error.
    void SetParent(SceneObject* parent);
    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    // A descendant by a path of names ("Panel/Button"); nullptr if there is none.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject& CreateChild(std::string name);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // The drawing layer (0 to 31) that cameras pick by their culling mask. Layer 0 is the default
    // and means "as my parent": everything under an object on another layer is drawn on that
    // layer, also objects parented there later (pooled arrows taken into a lane).
    int layer = 0;
    // The first layer other than 0 from this object up; 0 if there is none.
    int RenderLayer() const;

    // Awake and OnEnable run before this returns when the object is active in the hierarchy.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& component = *owned;
        AddComponent(std::unique_ptr<Component>(std::move(owned)));
        return component;
    }
    // For factories that make components by name. A null component is refused with an error.
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first live component of type T (destroyed ones and ones marked for destruction are skipped).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (!Findable(*c)) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (!Findable(*c)) continue;
            if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const SceneObject* child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Every one of this object and its descendants, in the same order; inactive ones only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& into, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (!Findable(*c)) continue;
            if (T* t = dynamic_cast<T*>(c.get())) into.push_back(t);
        }
        for (const SceneObject* child : _children) child->CollectInChildren(into, includeInactive);
    }

    Scene* GetScene() const { return _scene; }
    Engine& GetEngine() const;

    // Ends when the object is destroyed.
    LivenessToken Token() const { return _lifetime.Token(); }
    // False once its destruction has begun.
    bool IsAlive() const { return !_destroyed; }
    // Destroy was asked for it or for an object above it.
    bool IsDestroyRequested() const;
    // Unique for the process; objects made later have larger numbers.
    std::uint64_t InstanceId() const { return _serial; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    SceneObject(Scene& scene, std::string name, std::uint64_t serial, SceneObject* parent);
    static bool Findable(const Component& c) { return c.IsAlive() && !c._destroyRequested; }

    Scene* _scene;
    std::string _name;
    std::uint64_t _serial;
    Transform _transform;
    SceneObject* _parent;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Lifetime _lifetime;
    bool _activeSelf = true;
    bool _activeInHierarchy;
    bool _destroyed = false;
    bool _destroyRequested = false;
};

}  // namespace bopper
