// The spin of AutoRotate, by the frame's scaled duration.
#include "corelib/AutoRotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace com::vellum {

void AutoRotate::Update() {
    GetTransform().localRotation = GetTransform().localRotation + speed * static_cast<float>(GetTime().deltaTime);
}

}  // namespace com::vellum
