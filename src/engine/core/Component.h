// Component: a behaviour attached to a scene object. The engine calls its hooks at the moments of
// its life: Awake when it is added (or its object first becomes active), OnEnable/OnDisable as it
// becomes active and enabled or stops being so, Start once before its first Update, Update every
// frame while active and enabled, OnDestroy when it goes, and the application's focus and pause.
// A hook that throws is logged as an exception naming the component; the frame goes on.
#pragma once

#include "engine/events/Delegate.h"
#include "engine/events/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineOwner.h"

#include <cstdint>
#include <string>

namespace bopper {

class Engine;
class SceneManager;
class SceneObject;
class Time;
class Transform;

namespace component_detail {
template <class M>
struct MemberSignature;
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...) const> {
    using Class = const C;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...) noexcept> : MemberSignature<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...) const noexcept> : MemberSignature<R (C::*)(A...) const> {};
}  // namespace component_detail

class Component : private RoutineOwner {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The object it was added to, and the engine that runs it; valid from AddComponent on.
    SceneObject& GetSceneObject() const { return *_object; }
    Engine& GetEngine() const { return *_engine; }
    Transform& GetTransform() const;
    Time& GetTime() const;
    SceneManager& GetSceneManager() const;

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }
    // False once its destruction has begun.
    bool IsAlive() const { return !_destroyed; }
    // Destroy was asked for it or for an object above it; it goes at the end of the frame.
    bool IsDestroyRequested() const;
    // Ends when the component is destroyed; listeners owned by it are skipped from then on.
    LivenessToken Token() const { return _lifetime.Token(); }
    // Unique for the process; later components have larger numbers.
    std::uint64_t InstanceId() const { return _serial; }
    // The class name without namespaces, for log lines.
    std::string TypeName() const;

    // Runs the routine at once up to its first wait. Refused with an error (empty handle) when the
    // component is destroyed or its object is inactive. Routines end when the component is
    // destroyed or its object becomes inactive (disabling the component alone does not stop them).
    RoutineHandle StartRoutine(Routine routine);
    // Stopping a routine that has ended, or that another component started, does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // A listener calling Method on this component, owned by it: `list.Add(Listener<&Hud::OnScore>())`.
    template <auto Method, class Sig = typename component_detail::MemberSignature<decltype(Method)>::Signature>
    Delegate<Sig> Listener() {
        using C = typename component_detail::MemberSignature<decltype(Method)>::Class;
        return Delegate<Sig>::template Bind<Method>(static_cast<C*>(this), Token());
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // A sprite renderer of the object came into a camera's view in a drawn frame, or left every
    // camera's view. Called on every component of the object, enabled or not, so a component that
    // switched itself off while unseen can switch itself back on.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class ComponentLoop;
    friend class RenderList;
    friend class Engine;
    friend class SceneManager;
    friend class SceneObject;

    std::string RoutineOwnerName() const override;
    // Brings the component in line with its object's activity and its own enabled flag,
    // calling Awake, OnEnable or OnDisable as the change requires.
    void SyncState();
    void CallHook(void (Component::*hook)(), const char* name);
    void CallHook(void (Component::*hook)(bool), bool value, const char* name);
    // OnBecameVisible or OnBecameInvisible on every live component of `object`, in order; one that
    // a call destroys is skipped.
    static void SendVisibility(SceneObject& object, bool visible);

    SceneObject* _object = nullptr;
    Engine* _engine = nullptr;
    Lifetime _lifetime;
    std::uint64_t _serial = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _activeAndEnabled = false;
    bool _started = false;
    bool _destroyed = false;
    bool _destroyRequested = false;
    bool _inStartQueue = false;
    bool _inUpdateList = false;
};

}  // namespace bopper
