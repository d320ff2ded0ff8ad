// Scene: a named set of scene objects it owns, kept in creation order; its roots are listed apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return *_engine; }
    // The set of objects that survive scene loads.
    bool IsPersistent() const { return _persistent; }
    // False once another scene has replaced it.
    bool IsLoaded() const { return !_unloaded; }

    // A new active object, a root or a child of `parent` (which brings it into the parent's scene).
    // A destroyed parent is refused with an error and the object is made a root; a scene that is
    // no longer loaded gives its objects to the active scene, with an error.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The first live object of that name, in creation order; nullptr if none.
    SceneObject* Find(std::string_view name) const;

    const std::vector<SceneObject*>& RootObjects() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    // Every object in creation order. `f` must not create or destroy objects.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : _objects) f(*o);
    }

private:
    friend class SceneManager;

    Scene(Engine& engine, std::string name, bool persistent);
    void Insert(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Extract(SceneObject& object);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    Engine* _engine;
    std::string _name;
    bool _persistent;
    bool _unloaded = false;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // ordered by instance id
    std::vector<SceneObject*> _roots;                     // ordered by instance id
};

}  // namespace bopper
