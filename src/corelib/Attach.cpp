// Attach's every-frame placement on its target.
#include "corelib/Attach.h"

#include "engine/core/Transform.h"

namespace com::vellum {
namespace {

// The Euler angles of `t` summed up its parents: its world rotation for the turns about z that a
// flat stage uses (those add up the hierarchy exactly).
bopper::Vector3 SummedRotation(const bopper::Transform* t) {
    bopper::Vector3 sum{};
    for (; t != nullptr; t = t->Parent()) sum = sum + t->localRotation;
    return sum;
}

}  // namespace

void Attach::Update() {
    if (!isAttached || target == nullptr) return;
    bopper::Transform& self = GetTransform();
    if (position) self.SetPosition(target->TransformPoint(offset));
    if (rotation) self.localRotation = SummedRotation(target) - SummedRotation(self.Parent());
}

}  // namespace com::vellum
