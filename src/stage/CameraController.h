// CameraController: the match camera. When the match becomes ready it zooms to its target size
// (chosen by the stage set-up), and at every turn change it glides towards the singer who has
// the turn, keeping its own depth.
//
// Holds (set by the scene before the object becomes active, since it subscribes when it wakes):
// `match`, the shared match state; `camTrans`, the camera's transform; `cam`, the orthographic
// camera. The turn marks are read from the match's theme (ThemeInfo camPlayer1/camPlayer2) at
// each turn change.
// Subscribes (when it wakes): game state Ready -> ZoomIn; the match's playerTurn -> OnPlayerTurn.
// When destroyed it empties the game state's callback map and every run-time listener of the
// turn event, its own and everyone else's, so nothing of the ending match stays subscribed to
// those shared assets.
// Tweens: the zoom (orthographic size, 2.5 s, in-out cubic) on `cam`, the glides (local
// position, 2.0 s, out quadratic) on `camTrans`; a new glide does not stop one still running.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/MatchDataAsset.h"

namespace bopper {

class CameraController : public Component {
public:
    static constexpr float kDefaultOrthoSize = 12.5f;

    MatchDataAsset* match = nullptr;
    Transform* camTrans = nullptr;
    Camera* cam = nullptr;

    // Animates the camera's orthographic size to the zoom target.
    void ZoomIn();
    // The size the next ZoomIn reaches.
    void SetZoomIn(float value);
    float tarOrthoSize() const { return _tarOrthoSize; }
    // Glides towards the mark of the singer whose turn it now is.
    void OnPlayerTurn();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _tarOrthoSize = kDefaultOrthoSize;
};

}  // namespace bopper
