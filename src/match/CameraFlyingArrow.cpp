// Laying the lanes out on the game area, under their own camera.
#include "match/CameraFlyingArrow.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Places both sides' lane targets and their containers from the camera's pixel size and the safe
// area. Every layout goes through UpdatePosition, reached from the Ready state or from Update: it
// notes the screen it works for, computes the layout, sizes the camera and hands each side to
// Place. Update compares the current screen with the noted one and lays out again only when they
// differ.
void CameraFlyingArrow::Awake() {
    if (!_match || !_match->gameState) {
        Log::Error("[CameraFlyingArrow] | Awake | no match state assigned");
        return;
    }
    _match->gameState->AddListener(GameState::Ready, Listener<&CameraFlyingArrow::UpdatePosition>());
}

void CameraFlyingArrow::Update() {
    if (!_camera) return;
    if (!_laidOut) {
        UpdatePosition();
        return;
    }
    const Vector2 screen{static_cast<float>(_camera->pixelWidth), static_cast<float>(_camera->pixelHeight)};
    if (screen.x != _laidOutScreen.x || screen.y != _laidOutScreen.y || SafeArea::NormalizedSafeArea() != _laidOutSafeArea)
        UpdatePosition();
}

Rect CameraFlyingArrow::OrthographicBounds(const Camera& camera) { return camera.OrthographicBounds(); }

// The larger of the two ratios wins: a button of 150 by 120 against a design size of 100 by 100
// gives 1.5. Without a button the factor is 1.
float CameraFlyingArrow::ButtonRatio() const {
    if (!_refButton) return 1.0f;
    // Negating "greater than" also catches NaN, along with zero and negative sizes, before the
    // division.
    if (!(_designSize.x > 0.0f) || !(_designSize.y > 0.0f)) {
        Log::Warning("[CameraFlyingArrow] | UpdatePosition | the design size has no area; the lanes keep their scale");
        return 1.0f;
    }
    const Vector2 button = _refButton->Size();
    return std::max(button.x / _designSize.x, button.y / _designSize.y);
}

void CameraFlyingArrow::UpdatePosition() {
    if (!_camera) {
        Log::Warning("[CameraFlyingArrow] | UpdatePosition | no camera; the lanes stay where they are");
        return;
    }
    _laidOutScreen = {static_cast<float>(_camera->pixelWidth), static_cast<float>(_camera->pixelHeight)};
    _laidOutSafeArea = SafeArea::NormalizedSafeArea();
    _layout = MatchLayout::Compute(_laidOutScreen, _laidOutSafeArea, _match && _match->options.downscroll);
    _camera->orthographicSize = _layout.OrthographicSize();
    if (!_laidOut) {
        // The targets' scales as the scene made them, before the first layout.
        _baseScales.clear();
        for (SpriteRenderer* target : _flyingArrows)
            _baseScales.push_back(target ? target->GetTransform().localScale : Vector3{1.0f, 1.0f, 1.0f});
        for (SpriteRenderer* target : _flyingArrowsPlayer2)
            _baseScales.push_back(target ? target->GetTransform().localScale : Vector3{1.0f, 1.0f, 1.0f});
        _laidOut = true;
    }
    const float ratio = ButtonRatio();
    Place(_flyingArrows, _coitainerFlyingArrow, true, ratio);
    Place(_flyingArrowsPlayer2, _coitainerFlyingArrowPlayer2, false, ratio);
}

void CameraFlyingArrow::Place(const std::vector<SpriteRenderer*>& targets, Transform* container, bool player,
                              float ratio) {
    // Positions are worked out in the world of the lanes' camera and made local to each target's
    // parent, which holds no rotation or scale of its own in the match scene.
    const Vector3 camera = _camera->GetTransform().Position();
    // The layout's world points are offsets from the camera, which is why the camera's position is
    // added to each below.
    const Vector2 line = _layout.ToWorld({0.0f, _layout.hitLineY});
    // The container moves before its targets, because moving a parent carries its children along
    // and would shift targets already placed.
    if (container) {
        Vector3 at = container->Position();
        at.x = camera.x;
        at.y = camera.y + line.y;
        container->SetPosition(at);
    }
    // With four player targets, the opponent's target 1 reads scale entry 4 + 1 = 5.
    const std::size_t first = player ? 0 : _flyingArrows.size();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SpriteRenderer* target = targets[i];
        if (!target) continue;
        Transform& t = target->GetTransform();
        // Starting from the present position keeps the target's depth; only x and y are replaced.
        Vector3 world = t.Position();
        world.x = camera.x + _layout.ToWorld({_layout.LaneCenterX(player, static_cast<int>(i % 4)), 0.0f}).x;
        world.y = camera.y + line.y;
        t.SetPosition(world);
        // Scaling starts from the kept scale, so two layouts at ratio 1.5 both give 1.5 and not
        // 2.25. A target past the end of the kept scales is placed but not rescaled.
        if (first + i < _baseScales.size()) t.localScale = _baseScales[first + i] * ratio;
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
        Field("_coitainerFlyingArrowPlayer2", &CameraFlyingArrow::_coitainerFlyingArrowPlayer2),
        Field("_refButton", &CameraFlyingArrow::_refButton),
    });
}

}  // namespace bopper
