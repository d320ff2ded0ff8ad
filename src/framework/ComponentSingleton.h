// ComponentSingleton<T>: a scene component with one instance per run of the game, created
// on demand when asked for, kept across scene loads, never re-created once destroyed in
// that run; later duplicates give up their component with a warning. A run is one Engine:
// a new engine (the next test) starts with a clean slate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/RawValue.h"
#include "framework/SingletonTrace.h"

#include <string>

template <class T>
class ComponentSingleton : public bopper::Component {
public:
    bool PrintTrace = false;

    // The instance: the live one, else (unless one was destroyed) the first in the loaded
    // scenes, else a new object "__<Type> (Singleton)" carrying a new T.
    static T* Instance() {
        SyncRun();
        if (_instance && _alive.IsAlive()) return _instance;
        if (_isDestroyed) return nullptr;
        T* found = FindExistingInstance();
        if (!found) found = CreateNewInstance();
        Adopt(found);
        return _instance;
    }

    static bool IsAwakened() { return SyncRun(), _isAwakened; }
    static bool IsStarted() { return SyncRun(), _isStarted; }
    static bool IsDestroyed() { return SyncRun(), _isDestroyed; }

    static T* FindExistingInstance() {
        bopper::Engine* engine = bopper::Engine::Current();
        return engine ? engine->GetSceneManager().template FindObjectOfType<T>() : nullptr;
    }

    static T* CreateNewInstance() {
        bopper::Engine* engine = bopper::Engine::Current();
        if (!engine) {
            bopper::Log::Error("[ComponentSingleton] | CreateNewInstance | no engine is running");
            return nullptr;
        }
        bopper::SceneObject& object = engine->GetSceneManager().CreateObject("__" + TypeName() + " (Singleton)");
        return &object.AddComponent<T>();
    }

    void PrintLog(const std::string& message) const {
        if (PrintTrace) bopper::Log::Info(Trace(message));
    }
    void PrintWarn(const std::string& message) const {
        if (PrintTrace) bopper::Log::Warning(Trace(message));
    }
    void PrintError(const std::string& message) const {
        if (PrintTrace) bopper::Log::Error(Trace(message));
    }

protected:
    virtual void SingletonAwakened() {}
    virtual void SingletonStarted() {}
    virtual void SingletonDestroyed() {}
    // A duplicate gives up its own T component; its object stays.
    virtual void NotifyInstanceRepeated() { GetSceneManager().Destroy(*this); }

    void Awake() override {
        SyncRun();
        T* self = static_cast<T*>(this);
        if (!_instance || !_alive.IsAlive()) {
            Adopt(self);
        } else if (_instance != self) {
            PrintWarn("Duplicated instance of " + TypeName() + " found on " + GetSceneObject().Name());
            NotifyInstanceRepeated();
            return;
        }
        if (!_isAwakened) {
            PrintLog("Awake " + TypeName() + " on " + GetSceneObject().Name());
            SingletonAwakened();
            _isAwakened = true;
        }
    }

    void Start() override {
        if (_isStarted) return;
        PrintLog("Start " + TypeName() + " on " + GetSceneObject().Name());
        SingletonStarted();
        _isStarted = true;
    }

    void OnDestroy() override {
        if (_instance != static_cast<T*>(this)) return;
        _isDestroyed = true;
        PrintLog("Destroy " + TypeName() + " on " + GetSceneObject().Name());
        SingletonDestroyed();
    }

private:
    static std::string TypeName() { return bopper::reflect::TypeNameOf<T>(); }

    // The flags belong to the engine that set them; another engine starts them afresh.
    static void SyncRun() {
        bopper::Engine* engine = bopper::Engine::Current();
        if (!engine || engine->RunId() == _run) return;
        _run = engine->RunId();
        _instance = nullptr;
        _alive = bopper::LivenessToken();
        _isAwakened = _isStarted = _isDestroyed = false;
    }

    static void Adopt(T* instance) {
        _instance = instance;
        _alive = instance ? instance->Token() : bopper::LivenessToken();
        if (instance && instance->IsAlive()) {
            bopper::SceneObject& object = instance->GetSceneObject();
            // Only a whole root object can outlive its scene.
            if (!object.Parent()) instance->GetSceneManager().DontDestroyOnLoad(object);
        }
    }

    std::string Trace(const std::string& message) const {
        return GFramework::FormatSingletonTrace(GetEngine().GetTime().frameCount, TypeName(), message);
    }

    static inline T* _instance = nullptr;
    static inline bopper::LivenessToken _alive;
    static inline bool _isAwakened = false;
    static inline bool _isStarted = false;
    static inline bool _isDestroyed = false;
    static inline std::uint64_t _run = 0;
};
