// Laying the player's lanes out across the view.
#include "match/CameraFlyingArrow.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "menus/GlobalDataManager.h"

#include <algorithm>
#include <cmath>

namespace bopper {

void CameraFlyingArrow::Awake() {
    if (!_match || !_match->gameState) {
        Log::Error("[CameraFlyingArrow] | Awake | no match state assigned");
        return;
    }
    _match->gameState->AddListener(GameState::Ready, Listener<&CameraFlyingArrow::UpdatePosition>());
}

Rect CameraFlyingArrow::OrthographicBounds(const Camera& camera) { return camera.OrthographicBounds(); }

float CameraFlyingArrow::ButtonRatio() const {
    if (!_refButton) return 1.0f;
    if (!(_designSize.x > 0.0f) || !(_designSize.y > 0.0f)) {
        Log::Warning("[CameraFlyingArrow] | UpdatePosition | the design size has no area; the lanes keep their scale");
        return 1.0f;
    }
    const Vector2 button = _refButton->Size();
    return std::max(button.x / _designSize.x, button.y / _designSize.y);
}

void CameraFlyingArrow::UpdatePosition() {
    if (_coitainerFlyingArrow && _refPosY) {
        Vector3 at = _coitainerFlyingArrow->Position();
        at.y = _refPosY->Position().y;
        _coitainerFlyingArrow->SetPosition(at);
    }
    if (!_camera) {
        Log::Warning("[CameraFlyingArrow] | UpdatePosition | no camera; the lanes stay where they are");
        return;
    }
    const float ratio = ButtonRatio();
    const float visible = OrthographicBounds(*_camera).width;
    const GlobalDataManager* globals = GlobalDataManager::Instance();
    const bool creative = globals && globals->SessionData().Mode == ScreenType::Creative;
    const float lane = visible * (creative ? kCreativeLaneShare : kLaneShare);
    for (std::size_t i = 0; i < _flyingArrows.size(); ++i) {
        SpriteRenderer* target = _flyingArrows[i];
        if (!target) continue;
        Transform& t = target->GetTransform();
        t.localPosition.x = lane / 2.0f - visible / 2.0f + static_cast<float>(i) * lane;
        t.localPosition.y = 0.0f;
        t.localScale = t.localScale * ratio;
    }
}

void CameraFlyingArrow::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<CameraFlyingArrow>("CameraFlyingArrow", {
        Field("_camera", &CameraFlyingArrow::_camera),
        Field("_match", &CameraFlyingArrow::_match),
        Field("_flyingArrows", &CameraFlyingArrow::_flyingArrows),
        Field("_flyingArrowsPlayer2", &CameraFlyingArrow::_flyingArrowsPlayer2),
        Field("_refPosY", &CameraFlyingArrow::_refPosY),
        Field("_coitainerFlyingArrow", &CameraFlyingArrow::_coitainerFlyingArrow),
        Field("_refButton", &CameraFlyingArrow::_refButton),
    });
}

}  // namespace bopper
