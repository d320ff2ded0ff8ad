// CameraFacingBillboard: the turning routine, started and stopped by the object's visibility.
#include "corelib/CameraFacingBillboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineWaits.h"

namespace com::vellum {

void CameraFacingBillboard::OnBecameVisible() {
    SetEnabled(true);
    StopRoutine(_facing);
    _facing = StartRoutine(Face());
}

void CameraFacingBillboard::OnBecameInvisible() {
    StopRoutine(_facing);
    _facing = {};
    SetEnabled(false);
}

bopper::Routine CameraFacingBillboard::Face() {
    if (!m_Camera) m_Camera = bopper::Camera::Main(GetSceneManager());
    if (!m_Camera) co_return;
    // The camera may go before the billboard does (another scene's camera).
    const bopper::LivenessToken camera = m_Camera->Token();
    while (camera.IsAlive()) {
        const bopper::Transform& view = m_Camera->GetTransform();
        bopper::Transform& self = GetTransform();
        self.LookAt(self.Position() + view.Forward(), view.Up());
        co_await bopper::Seconds{kTurnEverySeconds};
    }
    m_Camera = nullptr;
}

}  // namespace com::vellum
