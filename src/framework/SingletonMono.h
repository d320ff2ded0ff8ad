// SingletonMono<T>: a scene component whose first instance is kept (and, at the
// root, persists across scene loads); a later one loses its whole object, and after
// every scene load all other instances are destroyed. Two copies exist, one for the
// game's utilities and managers and one for the screen framework.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/SingletonTrace.h"

namespace GFramework {
namespace detail {

template <class T, class Tag>
class SingletonMonoCore : public bopper::Component {
public:
    // The kept instance, looked up in the loaded scenes if there is none; may be none.
    static T* instance() {
        if (!_singleton || !_alive.IsAlive()) {
            bopper::Engine* engine = bopper::Engine::Current();
            Keep(engine ? engine->GetSceneManager().template FindObjectOfType<T>() : nullptr);
        }
        return _alive.IsAlive() ? _singleton : nullptr;
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_singleton || !_alive.IsAlive() || _singleton == self) {
            Keep(self);
            if (!GetSceneObject().Parent()) GetSceneManager().DontDestroyOnLoad(GetSceneObject());
        } else {
            GetSceneManager().Destroy(GetSceneObject());
        }
        GetSceneManager().sceneLoaded.Add(Listener<&SingletonMonoCore::OnSceneLoaded>());
    }

    void OnDestroy() override { GetSceneManager().sceneLoaded.Remove(Listener<&SingletonMonoCore::OnSceneLoaded>()); }

    // After each load: every other instance of T has its object destroyed at once.
    virtual void OnEventLevelWasLoaded(bopper::Scene& scene, LoadSceneMode mode) {
        (void)scene;
        (void)mode;
        T* kept = instance();
        for (T* other : GetSceneManager().template FindObjectsOfType<T>(true)) {
            if (other != kept && other->IsAlive()) GetSceneManager().DestroyImmediate(other->GetSceneObject());
        }
    }

private:
    void OnSceneLoaded(bopper::Scene& scene) { OnEventLevelWasLoaded(scene, LoadSceneMode::Single); }

    static void Keep(T* instance) {
        _singleton = instance;
        _alive = instance ? instance->Token() : bopper::LivenessToken();
    }

    static inline T* _singleton = nullptr;
    static inline bopper::LivenessToken _alive;
};

struct UtilsTag {};
struct GuiTag {};

}  // namespace detail

namespace Utils {
template <class T>
class SingletonMono : public detail::SingletonMonoCore<T, detail::UtilsTag> {
public:
    static T* Instance() { return SingletonMono::instance(); }
};
}  // namespace Utils

namespace GUI {
template <class T>
class SingletonMono : public detail::SingletonMonoCore<T, detail::GuiTag> {};
}  // namespace GUI

}  // namespace GFramework
