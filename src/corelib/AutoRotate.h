// AutoRotate: spins its object about its own axes at a steady rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace com::vellum {

class AutoRotate : public bopper::Component {
public:
    // Degrees per second about each axis.
    bopper::Vector3 speed{};

protected:
    void Update() override;
};

}  // namespace com::vellum
