// CameraFlyingArrow: lays the player's four lane targets out across the camera's visible width
// when the match becomes ready, at the height of a reference object, scaled with the on-screen
// lane buttons. In creative mode the lanes take the left half of the view.
//
// Holds (set by the scene): `_camera` (the orthographic match camera), `_match`, `_flyingArrows`
// (the player's lane targets in lane order), `_flyingArrowsPlayer2` (the opponent's; placed by
// the scene, not here), `_refPosY` (whose world height the lanes take), `_coitainerFlyingArrow`
// (the object holding the lane targets), `_refButton` (a lane button's rectangle) and
// `_designSize` (the lane button size the layout was made for; code only, not a template field).
// Reads: the session's mode (GlobalDataManager), at Ready.
// Subscribes (when created): game state Ready -> UpdatePosition.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"
#include "match/MatchDataAsset.h"

#include <vector>

namespace bopper {

class Camera;
class RectTransform;
class SpriteRenderer;

class CameraFlyingArrow : public Component {
public:
    // Share of the visible width each lane takes: a quarter, an eighth in creative mode.
    static constexpr float kLaneShare = 0.25f;
    static constexpr float kCreativeLaneShare = 0.125f;

    Camera* _camera = nullptr;
    MatchDataAsset* _match = nullptr;
    std::vector<SpriteRenderer*> _flyingArrows;
    std::vector<SpriteRenderer*> _flyingArrowsPlayer2;
    Transform* _refPosY = nullptr;
    Transform* _coitainerFlyingArrow = nullptr;
    RectTransform* _refButton = nullptr;
    Vector2 _designSize{1.0f, 1.0f};

    void UpdatePosition();
    // The rectangle `camera` sees: centred on it, screen width / screen height × 2 × orthographic
    // size wide and 2 × orthographic size high.
    static Rect OrthographicBounds(const Camera& camera);

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;

private:
    float ButtonRatio() const;
};

}  // namespace bopper
