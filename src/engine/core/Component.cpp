// Component: its state changes, hook calls and routine control.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <cstdlib>
#include <exception>
#include <vector>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
// Moves a component between its states and keeps exceptions from its hooks away from the caller.
// SyncState compares the state wanted by the object's activity and the enabled flag with the last
// one reached, enters or removes the component in the loop, and calls the matching hook through
// CallHook, which logs what is thrown. Hooks may change or destroy components, so state is
// recorded before a hook runs and liveness is checked where the code goes on afterwards. Routines
// go to the engine's scheduler with the component as their owner.
#define BOPPER_HAS_CXXABI 1
#endif

namespace bopper {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Time& Component::GetTime() const { return _engine->GetTime(); }
SceneManager& Component::GetSceneManager() const { return _engine->GetSceneManager(); }

void Component::SetEnabled(bool enabled) {
    if (_destroyed || _enabled == enabled) return;
    _enabled = enabled;
    // Without an object there is nothing to sync with yet, so only the flag is stored.
    if (_object) SyncState();
}

bool Component::IsDestroyRequested() const {
    return _destroyRequested || (_object && _object->IsDestroyRequested());
}

std::string Component::TypeName() const {
    const char* raw = typeid(*this).name();
    std::string name = raw;
#ifdef BOPPER_HAS_CXXABI
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with std::free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) name = demangled.get();
#else
    for (const char* prefix : {"class ", "struct "}) {
        if (name.rfind(prefix, 0) == 0) name.erase(0, std::string(prefix).size());
    }
#endif
    // Keep the class's own name (and its template arguments), not the namespaces around it.
    const std::size_t angle = name.find('<');
    // Searching backwards from '<' skips any "::" inside the template arguments:
    // "bopper::Pool<bopper::Item>" becomes "Pool<bopper::Item>". Without a '<', angle is npos and
    // the whole name is searched.
    const std::size_t scope = name.rfind("::", angle);
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

std::string Component::RoutineOwnerName() const {
    return TypeName() + " on '" + (_object ? _object->Name() : std::string("?")) + "'";
}

void Component::SyncState() {
    if (_destroyed) return;
    bool objectActive = _object->IsActiveInHierarchy();
    if (!objectActive) StopAllRoutines();
    if (objectActive && !_awoken) {
        _awoken = true;
        // The token is a local copy, so it can still be asked after Awake has freed this
        // component. It must be tested before _destroyed, which is a member.
        const LivenessToken alive = Token();
        CallHook(&Component::Awake, "Awake");
        // Awake may have destroyed it, disabled it or deactivated its object.
        if (!alive.IsAlive() || _destroyed) return;
        objectActive = _object->IsActiveInHierarchy();
    }
    const bool want = objectActive && _enabled;
    if (want == _activeAndEnabled) return;
    // Recorded before the hook because OnEnable or OnDisable may call SetEnabled and re-enter
    // here; the nested call then compares against the new state. The loop is updated first for the
    // same reason, so a component that disables itself in OnEnable is taken out again.
    _activeAndEnabled = want;
    if (want) {
        _engine->Loop().Enlist(*this);
        CallHook(&Component::OnEnable, "OnEnable");
    } else {
        _engine->Loop().Delist(*this);
        CallHook(&Component::OnDisable, "OnDisable");
    }
}

void Component::CallHook(void (Component::*hook)(), const char* name) {
    try {
        (this->*hook)();
    } catch (...) {
        Log::Exception("[Component] | " + RoutineOwnerName() + " | " + name + " | " + Log::Describe(std::current_exception()));
    }
}

void Component::CallHook(void (Component::*hook)(bool), bool value, const char* name) {
    try {
        (this->*hook)(value);
    } catch (...) {
        Log::Exception("[Component] | " + RoutineOwnerName() + " | " + name + " | " + Log::Describe(std::current_exception()));
    }
}

void Component::SendVisibility(SceneObject& object, bool visible) {
    // A copy with liveness tokens: a call may add, remove or destroy components.
    struct Held {
        Component* component;
        LivenessToken token;
    };
    std::vector<Held> held;
    for (Component* c : object.GetComponents<Component>()) held.push_back({c, c->Token()});
    for (const Held& h : held) {
        // The token comes first: if an earlier call freed the component, its pointer must not be
        // followed.
        if (!h.token.IsAlive() || !h.component->IsAlive()) continue;
        if (visible) h.component->CallHook(&Component::OnBecameVisible, "OnBecameVisible");
        else h.component->CallHook(&Component::OnBecameInvisible, "OnBecameInvisible");
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed) {
        Log::Error("[Component] | " + RoutineOwnerName() + " | StartRoutine | the component is destroyed");
        return {};
    }
    if (!_object->IsActiveInHierarchy()) {
        Log::Error("[Component] | " + RoutineOwnerName() + " | StartRoutine | the object is inactive");
        return {};
    }
    return _engine->GetRoutines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler& routines = _engine->GetRoutines();
    // The ownership test makes a handle from another component, or from a routine that has ended,
    // a no-op.
    if (routines.IsOwnedBy(handle, *this)) routines.Stop(handle);
}

void Component::StopAllRoutines() { _engine->GetRoutines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return _engine->GetRoutines().IsOwnedBy(handle, *this); }

}  // namespace bopper
