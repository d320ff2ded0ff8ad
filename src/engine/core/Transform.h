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

    // A direction from local to world and back: the rotations up the hierarchy only, no position
    // or scale.
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    // The world directions of the local +z axis (where a camera looks) and +y axis, unit length.
    Vector3 Forward() const { return TransformDirection({0.0f, 0.0f, 1.0f}); }
    Vector3 Up() const { return TransformDirection({0.0f, 1.0f, 0.0f}); }
    // Turns the object so that its forward axis points at `worldTarget` and its up axis lies as
    // close to `worldUp` as that allows. A target at the object's own position changes nothing;
    // an up along the line of sight keeps the roll at 0.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = {0.0f, 1.0f, 0.0f});

private:
    friend class SceneObject;
    explicit Transform(SceneObject& owner) : _object(&owner) {}

    SceneObject* _object;
};

}  // namespace bopper
