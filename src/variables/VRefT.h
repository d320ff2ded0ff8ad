// VRefT: an asset that holds a reference to an engine object, so that scene objects find each
// other through a shared asset. A scene object, a component or a transform is held with its
// liveness token and reads as none once it is destroyed; a shared resource (an audio clip) is
// kept alive by the reference; a stored asset lives for the process and is held plainly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Lifetime.h"
#include "variables/VAssetT.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace ember::va2 {

class IVRef {
public:
    virtual ~IVRef() = default;
    virtual std::type_index targetTypeT() const = 0;
};
class IVRefComponent : public virtual IVRef {};

// A scene object, component or transform, read as none once its object is destroyed.
template <class T>
struct ObjectLink {
    using ReferencedType = T;  // a field of this type is a reference (mirrored by a VRef child asset)

    T* target = nullptr;
    bopper::LivenessToken token;

    ObjectLink() = default;
    explicit ObjectLink(T* t) : target(t) {
        if (!t) return;
        if constexpr (std::is_base_of_v<bopper::Transform, T>) token = t->GetSceneObject().Token();
        else token = t->Token();
    }
    T* get() const { return target && token.IsBound() && token.IsAlive() ? target : nullptr; }
};

template <class T>
concept SceneLinked = std::is_base_of_v<bopper::Component, T> || std::is_base_of_v<bopper::SceneObject, T> ||
                      std::is_base_of_v<bopper::Transform, T>;

// How a reference to T is held.
template <class T>
using VRefValue = std::conditional_t<SceneLinked<T>, ObjectLink<T>,
                                     std::conditional_t<std::is_base_of_v<bopper::Asset, T>, T*, std::shared_ptr<T>>>;

template <class T>
class VRefT : public VAssetT<VRefValue<T>>, public virtual IVRef {
public:
    using Held = VRefValue<T>;

    std::string globalId;  // authoring: what the reference was set up from

    std::type_index targetTypeT() const override { return typeid(T); }

    // The object, or none (also once a scene object or component is destroyed).
    T* Target() const { return TargetOf(this->_value); }
    bool SetTarget(T* target)
        requires(SceneLinked<T>)
    {
        return this->SetValue(Held(target));
    }
    bool SetTarget(Held target)
        requires(!SceneLinked<T>)
    {
        return this->SetValue(std::move(target));
    }

    // The same object; a destroyed object equals none.
    bool IsEqualT(const Held& v1, const Held& v2) override { return TargetOf(v1) == TargetOf(v2); }

    std::string_view TypeName() const override { return "VRefT"; }

private:
    static T* TargetOf(const Held& v) {
        if constexpr (SceneLinked<T>) return v.get();
        else if constexpr (std::is_base_of_v<bopper::Asset, T>) return v;
        else return v.get();
    }
};

// A reference to a component of a scene object.
template <class T>
class VRef_ComponentT : public VRefT<T>, public IVRefComponent {
    static_assert(std::is_base_of_v<bopper::Component, T>, "a component type");

public:
    std::string_view TypeName() const override { return "VRef_ComponentT"; }
};

}  // namespace ember::va2
