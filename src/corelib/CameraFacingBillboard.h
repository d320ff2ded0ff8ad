// CameraFacingBillboard: keeps its object turned the way its camera looks while a camera sees it.
// When one of the object's sprite renderers comes into view it switches itself on and starts
// turning (every 0.1 s of game time: forward along the camera's forward, up along the camera's
// up); when it leaves every view it stops and switches itself off.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace bopper {
class Camera;
}

namespace com::vellum {

class CameraFacingBillboard : public bopper::Component {
public:
    // The camera to face; none: the main camera, found when the turning starts and kept here.
    bopper::Camera* m_Camera = nullptr;

    static constexpr double kTurnEverySeconds = 0.1;

protected:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bopper::Routine Face();

    bopper::RoutineHandle _facing;
};

}  // namespace com::vellum
