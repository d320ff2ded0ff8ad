// CameraOrbit: circles its object around a target at a steady angular rate, keeping the height
// and horizontal distance it started with, and keeps it turned towards the target.
#pragma once

#include "engine/core/Component.h"

namespace bopper {
class Transform;
}

namespace com::vellum {

class CameraOrbit : public bopper::Component {
public:
    bopper::Transform* lookTarget = nullptr;
    // Radians per second.
    float speed = 0.1f;
    // Computed: the height and horizontal distance from the target, and the angle travelled.
    float h = 0.0f;
    float radius = 0.0f;
    float angle = 0.0f;

    // h and radius from the local positions of this object and the target.
    void ReadRadius();

protected:
    // The author sets the target after adding the component, so the radius is read before the
    // first frame rather than when it is added.
    void Start() override;
    void Update() override;
};

}  // namespace com::vellum
