// Attach: keeps its object on a point of another object (an offset in the target's own space),
// and optionally turned as the target is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace bopper {
class Transform;
}

namespace com::vellum {

class Attach : public bopper::Component {
public:
    bool isAttached = false;
    bopper::Transform* target = nullptr;
    // In the target's local space.
    bopper::Vector3 offset{};
    // Follow the target's position (its offset point) and its rotation.
    bool position = false;
    bool rotation = false;

protected:
    void Update() override;
};

}  // namespace com::vellum
