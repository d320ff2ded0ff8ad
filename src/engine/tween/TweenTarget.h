// TweenTarget: what a tween animates, as an identity to kill it by and, when the target is a
// component or a scene object, the liveness token that stops the tween once the target is gone.
// A scene object and its transform name the same target. Naming a target reads nothing through
// the pointer, so a destroyed object's address may still be used to kill its tweens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Lifetime.h"

#include <cstddef>
#include <utility>

namespace bopper {

class TweenTarget {
public:
    // Any object; without a token the caller keeps it alive for as long as the tween runs.
    TweenTarget(const void* target, LivenessToken life = {}) : _id(target), _life(std::move(life)) {}
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const Component& c) : TweenTarget(&c) {}
    TweenTarget(const Component* c) : _id(c), _component(c) {}
    TweenTarget(const SceneObject& o) : TweenTarget(&o) {}
    TweenTarget(const SceneObject* o) : _id(o ? &o->GetTransform() : nullptr), _object(o) {}
    TweenTarget(const Transform& t) : TweenTarget(&t) {}
    TweenTarget(const Transform* t) : _id(t), _transform(t) {}

    // The identity tweens are killed by.
    const void* Id() const { return _id; }
    // Ends with the target's component or object; an always-alive token for other targets unless
    // one was given. Reads the target, so only for a live one.
    LivenessToken Life() const {
        if (_component) return _component->Token();
        if (_object) return _object->Token();
        if (_transform) return _transform->GetSceneObject().Token();
        return _life;
    }

private:
    const void* _id = nullptr;
    const Component* _component = nullptr;
    const SceneObject* _object = nullptr;
    const Transform* _transform = nullptr;
    LivenessToken _life;
};

}  // namespace bopper
