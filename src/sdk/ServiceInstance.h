// ServiceInstance: one registered service of the container: either a component on its scene
// object (kept by that object, and answering nothing once the object is gone) or a plain object
// owned by the container. Either answers whether it is a T (a class or an interface).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Lifetime.h"
#include "sdk/PlainService.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

class ServiceInstance {
public:
    ServiceInstance(bopper::Component& component) : _component(&component), _token(component.Token()) {}
    ServiceInstance(PlainService& plain) : _plain(&plain) {}

    // The service as a T, or null when it is none (or its component is gone).
    template <class T>
    T* As() const {
        if (_component) return _token.IsAlive() ? dynamic_cast<T*>(_component) : nullptr;
        return dynamic_cast<T*>(_plain);
    }
    bool IsAlive() const { return _plain || _token.IsAlive(); }
    bool IsComponent() const { return _component != nullptr; }
    // The service's own class, without namespaces ("FirebaseAnalyticsService").
    std::string ClassName() const;

    friend bool operator==(const ServiceInstance& a, const ServiceInstance& b) {
        return a._component == b._component && a._plain == b._plain;
    }

private:
    bopper::Component* _component = nullptr;
    PlainService* _plain = nullptr;
    bopper::LivenessToken _token;
};

}  // namespace Corvane::QuorumSDK::Core
