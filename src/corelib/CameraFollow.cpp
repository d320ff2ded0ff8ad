// The per-axis easing of CameraFollow towards its target.
#include "corelib/CameraFollow.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace com::vellum {

// Taking the offset from the present positions makes the goal equal the camera's own place, so
// following starts without a jump.
void CameraFollow::ReadOffset() {
    if (cameraTransform && followTarget) offset = cameraTransform->Position() - followTarget->Position();
}

void CameraFollow::Update() {
    if (!follow || !cameraTransform || !followTarget) return;
    const float dt = static_cast<float>(GetTime().deltaTime);
    const bopper::Vector3 from = cameraTransform->Position();
    const bopper::Vector3 to = followTarget->Position() + offset;
    auto step = [dt](float a, float b, float rate) {
        // The clamp stops a long frame from overshooting: rate 5 with dt 0.5 gives 2.5, cut to 1,
        // which lands on the goal.
        const float t = std::clamp(rate * dt, 0.0f, 1.0f);
        return t == 0.0f ? a : a + (b - a) * t;
    };
    cameraTransform->SetPosition({step(from.x, to.x, speed.x), step(from.y, to.y, speed.y), step(from.z, to.z, speed.z)});
}

}  // namespace com::vellum
