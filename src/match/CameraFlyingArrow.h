// CameraFlyingArrow: lays the lanes out on the game area (MatchLayout) when the match becomes
// ready and again whenever the screen changes shape: the player's four lane targets in the
// player's columns, the opponent's in theirs, all with their hit line near the game area's top (near
// its bottom with the player's downscroll option, `_match->options.downscroll`).
// `_camera` is the lanes' own camera: the layout sets its orthographic size so that the lanes keep
// their world size (and so the arrows their scroll speed) and fit the game area, and the stage
// camera's glides and zoom never move them.
//
// Holds (set by the scene): `_camera` (the lanes' orthographic camera, centred on the world's
// origin), `_match`, `_flyingArrows` (the player's lane targets in lane order),
// `_flyingArrowsPlayer2` (the opponent's), `_coitainerFlyingArrow` and
// `_coitainerFlyingArrowPlayer2` (the objects holding each side's targets; moved to the hit
// line), `_refPosY` (unused: the hit line's height comes from the game area), `_refButton` (a
// lane button's rectangle) and `_designSize` (the lane button size the lane looks were made for;
// the targets keep their own scale times the larger of the button's ratios to it).
// Reads: the lanes' camera's pixel size (written when a frame is drawn) and the screen's safe area.
// Subscribes (when created): game state Ready -> UpdatePosition; it also lays out in its first
// Update, so the lanes stand in place from the first drawn frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"
#include "match/MatchDataAsset.h"
#include "match/MatchLayout.h"

#include <vector>

namespace bopper {

class Camera;
class RectTransform;
class SpriteRenderer;

class CameraFlyingArrow : public Component {
public:
    Camera* _camera = nullptr;
    MatchDataAsset* _match = nullptr;
    std::vector<SpriteRenderer*> _flyingArrows;
    std::vector<SpriteRenderer*> _flyingArrowsPlayer2;
    Transform* _refPosY = nullptr;
    Transform* _coitainerFlyingArrow = nullptr;
    Transform* _coitainerFlyingArrowPlayer2 = nullptr;
    RectTransform* _refButton = nullptr;
    Vector2 _designSize{1.0f, 1.0f};

    void UpdatePosition();
    // The rectangle `camera` sees: centred on it, screen width / screen height × 2 × orthographic
    // size wide and 2 × orthographic size high.
    static Rect OrthographicBounds(const Camera& camera);
    // The layout the lanes stand in now.
    const MatchLayout& Layout() const { return _layout; }

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;
    // Lays out the first time, and again when the screen's shape or safe area changed.
    void Update() override;

private:
    float ButtonRatio() const;
    void Place(const std::vector<SpriteRenderer*>& targets, Transform* container, bool player, float ratio);

    MatchLayout _layout;
    bool _laidOut = false;
    Vector2 _laidOutScreen;
    Rect _laidOutSafeArea;
    // The targets' own scales, kept so that laying out again does not scale them twice.
    std::vector<Vector3> _baseScales;
};

}  // namespace bopper
