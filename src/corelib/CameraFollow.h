// CameraFollow: moves a camera towards its target plus an offset, each axis at its own rate, so a
// slow axis trails behind and an axis of rate 0 never moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace bopper {
class Transform;
}

namespace com::vellum {

class CameraFollow : public bopper::Component {
public:
    bool follow = false;
    // Per axis: the fraction of the remaining distance covered per second (clamped to all of it).
    bopper::Vector3 speed{};
    bopper::Transform* cameraTransform = nullptr;
    bopper::Transform* followTarget = nullptr;
    bopper::Vector3 offset{};

    // offset = camera position − target position (both must be set).
    void ReadOffset();

protected:
    void Update() override;
};

}  // namespace com::vellum
