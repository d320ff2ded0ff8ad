// Transform: where a scene object sits relative to its parent (position, Euler rotation, scale),
// and the conversions between its local space and the world.
#pragma once

#include "engine/core/Vector3.h"

#include <span>

namespace bopper {

class SceneObject;

class Transform {
public:
    Vector3 localPosition{0.0f, 0.0f, 0.0f};
    // Euler angles in degrees, applied about z, then x, then y.
    Vector3 localRotation{0.0f, 0.0f, 0.0f};
    Vector3 localScale{1.0f, 1.0f, 1.0f};

    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *_object; }
    Transform* Parent() const;

    // World position; setting it keeps the object where it is in the world under its parent.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // The product of the scales up the hierarchy (exact unless a rotated parent is scaled unevenly).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    // Every point from local to world in one walk up the hierarchy (each level's rotation is
    // worked out once for all of them).
    void TransformPoints(std::span<Vector3> points) const;
    // A zero scale component maps to 0 on that axis rather than to infinity.
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class SceneObject;
    explicit Transform(SceneObject& owner) : _object(&owner) {}

    SceneObject* _object;
};

}  // namespace bopper
