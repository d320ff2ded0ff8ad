// The orbit of CameraOrbit and the turn that keeps it looking at its target.
#include "corelib/CameraOrbit.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <cmath>
#include <numbers>

namespace com::vellum {

void CameraOrbit::ReadRadius() {
    if (lookTarget == nullptr) return;
    const bopper::Vector3 d = GetTransform().localPosition - lookTarget->localPosition;
    h = d.y;
    radius = std::hypot(d.x, d.z);
}

void CameraOrbit::Start() { ReadRadius(); }

void CameraOrbit::Update() {
    angle += speed * static_cast<float>(GetTime().deltaTime);
    bopper::Transform& self = GetTransform();
    self.localPosition = {radius * std::sin(angle), h, radius * std::cos(angle)};
    if (lookTarget == nullptr) return;
    // Turned (about x, then y) so that its forward axis points at the target; exact while its
    // parent, if any, is not turned.
    const bopper::Vector3 d = lookTarget->Position() - self.Position();
    constexpr float kDegrees = static_cast<float>(180.0 / std::numbers::pi);
    self.localRotation = {std::atan2(-d.y, std::hypot(d.x, d.z)) * kDegrees, std::atan2(d.x, d.z) * kDegrees, 0.0f};
}

}  // namespace com::vellum
