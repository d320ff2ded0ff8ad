// Registration of the note-lane and judgement components.
#include "match/LaneComponents.h"

#include "match/ArrowKeyInput.h"
#include "match/CameraFlyingArrow.h"
#include "match/FlyingArrow.h"
#include "match/FlyingArrowController.h"
#include "match/InputController.h"
#include "match/KeyInputVS.h"

namespace bopper {

// Hands registration to each component's own RegisterType, which describes its fields to the
// factory. A lane component added later needs its call here to be registered with the rest.
void RegisterLaneComponents() {
    FlyingArrow::RegisterType();
    FlyingArrowController::RegisterType();
    CameraFlyingArrow::RegisterType();
    InputController::RegisterType();
    KeyInputVS::RegisterType();
    ArrowKeyInput::RegisterType();
}

}  // namespace bopper
