// Registration of the note-lane and judgement components for object templates.
#pragma once

namespace bopper {

// FlyingArrow (the arrow templates need it), FlyingArrowController, CameraFlyingArrow,
// InputController, KeyInputVS, ArrowKeyInput. Call before instantiating templates that use them;
// calling again is harmless.
void RegisterLaneComponents();

}  // namespace bopper
