// SceneManager: the loaded scenes and everything that changes them. Scenes are built by
// registered builder functions and loaded by name at the end of the frame; objects moved to the
// persistent set survive loads. Destroy marks at once and destroys at the end of the frame;
// DestroyImmediate runs the hooks now. Memory of destroyed objects is released at the end of the
// frame, so code still running on a destroyed object never touches freed memory.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/events/ListenerList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Component;
class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // A second builder for the same name replaces the first, with a warning.
    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;

    // Carried out at the end of the frame: the active scene's objects are destroyed (OnDisable,
    // OnDestroy), the builder builds the new scene, then sceneLoaded is invoked. An unknown name
    // logs an error and changes nothing; a later request in the same frame wins.
    void LoadScene(std::string_view name);
    bool IsLoadPending() const { return _hasPending; }

    Scene& ActiveScene() const { return *_active; }
    Scene& PersistentScene() const { return *_persistent; }
    // In the active scene (or the parent's).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The first live object of that name: persistent objects first, then the active scene.
    SceneObject* Find(std::string_view name) const;

    // Moves a root object and its children to the persistent set. A child object is refused with a warning.
    void DontDestroyOnLoad(SceneObject& object);

    // Invoked after each load, once the new scene is built.
    ListenerList<void(Scene&)> sceneLoaded;

    // The first live component of type T: persistent objects first, then the active scene, each in
    // creation order; components marked for destruction and, unless asked, inactive objects are skipped.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const Scene* scene : {_persistent.get(), _active.get()}) {
            for (const auto& o : scene->_objects) {
                if (!Findable(*o, includeInactive)) continue;
                for (const auto& c : o->_components) {
                    if (!SceneObject::Findable(*c)) continue;
                    if (T* t = dynamic_cast<T*>(c.get())) return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const Scene* scene : {_persistent.get(), _active.get()}) {
            for (const auto& o : scene->_objects) {
                if (!Findable(*o, includeInactive)) continue;
                for (const auto& c : o->_components) {
                    if (!SceneObject::Findable(*c)) continue;
                    if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
                }
            }
        }
        return found;
    }

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneObject;

    struct PendingDestroy {
        SceneObject* object;
        Component* component;
        LivenessToken token;
    };

    static bool Findable(const SceneObject& o, bool includeInactive);

    // Frame phases.
    void FlushDestroys();
    void FlushLoad();
    void ReleaseDestroyed();
    // Engine shutdown: everything goes, with its hooks.
    void DestroyAll();
    void Broadcast(void (Component::*hook)(bool), bool value, const char* name);

    void DestroyObjectNow(SceneObject& object);
    void EndComponent(Component& component);
    void DestroyRoots(Scene& scene);
    void RefreshActive(SceneObject& object);
    void RefreshSubtree(SceneObject& object, bool parentActive);
    void Reparent(SceneObject& object, SceneObject* parent);
    void MoveSubtree(SceneObject& root, Scene& to);
    void CollectSubtree(SceneObject& root);
    Component& Attach(SceneObject& object, std::unique_ptr<Component> component);

    Engine& _engine;
    std::map<std::string, Builder, std::less<>> _builders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::string _pending;
    bool _hasPending = false;
    std::vector<PendingDestroy> _destroyQueue, _destroyBatch;
    std::vector<std::unique_ptr<Component>> _deadComponents, _releasingComponents;
    std::vector<std::unique_ptr<SceneObject>> _deadObjects, _releasingObjects;
    std::vector<std::unique_ptr<Scene>> _deadScenes;
    // Snapshots for walks that call hooks: a hook may add, remove or reorder what is being walked.
    std::vector<SceneObject*> _objectScratch;
    std::vector<Component*> _componentScratch;
};

}  // namespace bopper
