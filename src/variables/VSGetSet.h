// VSGetSet: the accessor of one member that a visual state writes. VSGet_Set_Member reaches a
// member from its target by a path of member steps (fields, or a property's get and set at the
// end); VSGetSet_GO handles the scene object's own properties. An accessor whose target has been
// destroyed reads as dead and is left alone.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/events/Lifetime.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ember::vs2 {

template <class T>
class VSGetSet {
public:
    virtual ~VSGetSet() = default;

    // The member's owner still exists.
    virtual bool IsAlive() const = 0;
    virtual T GetValue() const = 0;
    virtual void SetValue(const T& value) = 0;
};

template <class T>
class VSGet_Set_Member : public VSGetSet<T> {
public:
    // A field path from `invokeTarget`, whose life `alive` follows:
    // `Path(renderer, renderer.Token(), &SpriteRenderer::color)`,
    // `Path(object.GetTransform(), object.Token(), &Transform::localPosition, &Vector3::y)`.
    template <class Target, class... Steps>
        requires(sizeof...(Steps) > 0 && (std::is_member_object_pointer_v<Steps> && ...))
    static std::unique_ptr<VSGet_Set_Member> Path(Target& invokeTarget, bopper::LivenessToken alive, Steps... steps) {
        auto accessor = std::unique_ptr<VSGet_Set_Member>(new VSGet_Set_Member(std::move(alive)));
        accessor->_resolve = [target = &invokeTarget, steps...]() -> T* { return &(*target .* ... .* steps); };
        return accessor;
    }
    // The same for a component or a scene object, which carry their own liveness.
    template <class Target, class... Steps>
        requires(sizeof...(Steps) > 0 && (std::is_member_object_pointer_v<Steps> && ...))
    static std::unique_ptr<VSGet_Set_Member> Path(Target& invokeTarget, Steps... steps) {
        return Path(invokeTarget, invokeTarget.Token(), steps...);
    }
    // A property at the end of the path: read and written through the owner's own functions.
    static std::unique_ptr<VSGet_Set_Member> Property(bopper::LivenessToken alive, std::function<T()> get,
                                                      std::function<void(const T&)> set) {
        auto accessor = std::unique_ptr<VSGet_Set_Member>(new VSGet_Set_Member(std::move(alive)));
        accessor->_get = std::move(get);
        accessor->_set = std::move(set);
        return accessor;
    }

    bool IsAlive() const override { return _alive.IsAlive(); }
    T GetValue() const override {
        if (_resolve) return *_resolve();
        return _get ? _get() : T{};
    }
    void SetValue(const T& value) override {
        if (_resolve) {
            *_resolve() = value;
        } else if (_set) {
            _set(value);
        }
    }

private:
    explicit VSGet_Set_Member(bopper::LivenessToken alive) : _alive(std::move(alive)) {}

    bopper::LivenessToken _alive;
    std::function<T*()> _resolve;
    std::function<T()> _get;
    std::function<void(const T&)> _set;
};

// The scene object's properties by their stored names: "m_IsActive" (its own active flag) and
// "m_Bits" (layer bits, which scene objects here do not have: written values are dropped).
class VSGetSet_GO : public VSGetSet<bool> {
public:
    // An unknown property name is refused with a warning and the accessor does nothing.
    VSGetSet_GO(bopper::SceneObject& target, std::string_view property);

    bool IsAlive() const override { return _alive.IsAlive(); }
    bool GetValue() const override;
    void SetValue(const bool& value) override;

private:
    enum class Kind { IsActive, Bits, Unknown };

    bopper::SceneObject* _target;
    bopper::LivenessToken _alive;
    Kind _kind;
};

}  // namespace ember::vs2
