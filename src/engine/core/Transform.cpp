// Transform: rotation by Euler angles and the walk up the parent chain.
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <cmath>
#include <numbers>

namespace bopper {
namespace {

// Converts points and directions between local and world space by climbing the parent links, with
// nothing cached, so a change to a parent shows in the next query. Going outward, each level
// scales, then rotates, then adds its position; going inward, the outermost level is undone first
// and those steps run in reverse. LookAt uses the same conversions to solve for local angles.
constexpr double kRadians = std::numbers::pi / 180.0;

struct Rotation {
    double cx, sx, cy, sy, cz, sz;
    explicit Rotation(Vector3 e)
        : cx(std::cos(e.x * kRadians)), sx(std::sin(e.x * kRadians)), cy(std::cos(e.y * kRadians)),
          sy(std::sin(e.y * kRadians)), cz(std::cos(e.z * kRadians)), sz(std::sin(e.z * kRadians)) {}

    // Turns about z, then x, then y. With y = 90 and the rest 0, (0, 0, 1) becomes (1, 0, 0).
    Vector3 Apply(Vector3 v) const {
        const double x1 = cz * v.x - sz * v.y, y1 = sz * v.x + cz * v.y, z1 = v.z;
        const double y2 = cx * y1 - sx * z1, z2 = sx * y1 + cx * z1;
        const double x3 = cy * x1 + sy * z2, z3 = -sy * x1 + cy * z2;
        return {static_cast<float>(x3), static_cast<float>(y2), static_cast<float>(z3)};
    }
    // Undoes Apply by turning the opposite way about y, then x, then z; the order must stay the
    // reverse of Apply's.
    Vector3 Invert(Vector3 v) const {
        const double x1 = cy * v.x - sy * v.z, z1 = sy * v.x + cy * v.z, y1 = v.y;
        const double y2 = cx * y1 + sx * z1, z2 = -sx * y1 + cx * z1;
        const double x3 = cz * x1 + sz * y2, y3 = -sz * x1 + cz * y2;
        return {static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(z2)};
    }
};

double Dot(Vector3 a, Vector3 b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

bool HasRotation(Vector3 e) { return e.x != 0.0f || e.y != 0.0f || e.z != 0.0f; }

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _object->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// The object's own rotation and scale play no part: its position is a point in the parent's space.
Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = Parent(); p; p = p->Parent()) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

// With position (10, 0, 0), z rotation 90 and scale 2, the point (1, 0, 0) scales to (2, 0, 0),
// turns to (0, 2, 0) and lands at (10, 2, 0) in the parent.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    // Unrotated transforms, the common case of 2D content, skip the trigonometry.
    const Vector3 inParent = localPosition + (HasRotation(localRotation) ? Rotation(localRotation).Apply(scaled) : scaled);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Overwrites the points in place. Levels form the outer loop, so after each pass the whole span is
// in the space of the next parent up.
void Transform::TransformPoints(std::span<Vector3> points) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        const bool rotated = HasRotation(t->localRotation);
        const Rotation rotation(rotated ? t->localRotation : Vector3{});
        for (Vector3& p : points) {
            const Vector3 scaled{p.x * t->localScale.x, p.y * t->localScale.y, p.z * t->localScale.z};
            p = t->localPosition + (rotated ? rotation.Apply(scaled) : scaled);
        }
    }
}

// Recursion reaches the root before anything is undone, so each level receives a point already in
// its parent's space.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 d = inParent - localPosition;
    if (HasRotation(localRotation)) d = Rotation(localRotation).Invert(d);
    return {SafeDivide(d.x, localScale.x), SafeDivide(d.y, localScale.y), SafeDivide(d.z, localScale.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    Vector3 d = local;
    for (const Transform* t = this; t; t = t->Parent()) {
        if (HasRotation(t->localRotation)) d = Rotation(t->localRotation).Apply(d);
    }
    return d;
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 d = parent ? parent->InverseTransformDirection(world) : world;
    if (HasRotation(localRotation)) d = Rotation(localRotation).Invert(d);
    return d;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Transform* parent = Parent();
    // Both directions in the parent's space, where localRotation applies.
    Vector3 f = worldTarget - Position();
    Vector3 u = worldUp;
    if (parent) {
        f = parent->InverseTransformDirection(f);
        u = parent->InverseTransformDirection(u);
    }
    const double length = std::sqrt(Dot(f, f));
    // Written as a negated test so that a NaN length also leaves the rotation alone.
    if (!(length > 1e-9)) return;
    // Forward = Ry·Rx·(0, 0, 1) = (sin y cos x, −sin x, cos y cos x).
    const double fx = f.x / length, fy = f.y / length, fz = f.z / length;
    // The hypotenuse is never negative, which keeps this pitch between -90 and 90 degrees; a
    // target straight above gives -90.
    const double x = std::atan2(-fy, std::hypot(fx, fz));
    const double y = std::atan2(fx, fz);
    // The roll about forward: the up and right axes with no roll, and where `u` lies between them.
    const Rotation noRoll(Vector3{static_cast<float>(x / kRadians), static_cast<float>(y / kRadians), 0.0f});
    const Vector3 up0 = noRoll.Apply({0.0f, 1.0f, 0.0f});
    const Vector3 right0 = noRoll.Apply({1.0f, 0.0f, 0.0f});
    const double along = Dot(u, up0), across = Dot(u, right0);
    // A roll of z moves the up axis by -sin z along right0 and cos z along up0, hence the negated
    // `across`. If `u` lies wholly along right0, the roll is -90 degrees.
    const double z = (std::fabs(along) < 1e-9 && std::fabs(across) < 1e-9) ? 0.0 : std::atan2(-across, along);
    localRotation = {static_cast<float>(x / kRadians), static_cast<float>(y / kRadians), static_cast<float>(z / kRadians)};
}

}  // namespace bopper
