// The match camera's zoom and turn glides.
#include "stage/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "stage/ThemeInfoAsset.h"

namespace bopper {
namespace {

// Moves the match camera with tweens started by match events. Awake subscribes ZoomIn to the Ready
// state and OnPlayerTurn to turn changes; the first eases the orthographic size, the second glides
// the camera to the current stage's mark for whoever has the turn.
constexpr float kZoomSeconds = 2.5f;
constexpr float kGlideSeconds = 2.0f;

}  // namespace

void CameraController::Awake() {
    if (!match || !match->gameState) {
        Log::Error("[CameraController] | Awake | no match state assigned");
        return;
    }
    match->gameState->AddListener(GameState::Ready, Listener<&CameraController::ZoomIn>());
    if (match->playerTurn) {
        match->playerTurn->AddListener(Listener<&CameraController::OnPlayerTurn>());
    } else {
        Log::Error("[CameraController] | Awake | the match state has no turn event");
    }
}

void CameraController::OnDestroy() {
    if (!match) return;
    if (match->playerTurn) match->playerTurn->RemoveAllListener();
    if (match->gameState) match->gameState->RemoveAllListener();
}

// Only stores the target; ZoomIn reads it when Ready arrives, so it has to be set before then.
void CameraController::SetZoomIn(float value) { _tarOrthoSize = value; }

void CameraController::ZoomIn() {
    if (!cam) {
        Log::Error("[CameraController] | ZoomIn | no camera assigned");
        return;
    }
    // The lambdas capture this local pointer rather than `this`, so assigning another `cam` later
    // does not redirect a running zoom.
    Camera* camera = cam;
    GetEngine()
        .GetTweens()
        .To(
            *camera, [camera] { return camera->orthographicSize; },
            [camera](float size) { camera->orthographicSize = size; }, _tarOrthoSize, kZoomSeconds)
        .SetEase(Ease::InOutCubic);
}

void CameraController::OnPlayerTurn() {
    if (!camTrans || !match || !match->playerTurn) {
        Log::Error("[CameraController] | OnPlayerTurn | no camera transform or turn event assigned");
        return;
    }
    // The theme is looked up on each turn, so a stage set up after Awake is still found.
    const ThemeInfo* info = match->theme ? match->theme->info : nullptr;
    if (!info) {
        Log::Warning("[CameraController] | OnPlayerTurn | no stage set up; the camera stays");
        return;
    }
    const bool isPlayer1 = match->playerTurn->isPlayer1();
    const Transform* mark = isPlayer1 ? info->camPlayer1 : info->camPlayer2;
    if (!mark) {
        Log::Warning(std::string("[CameraController] | OnPlayerTurn | the stage has no camera mark for ") +
                     (isPlayer1 ? "camPlayer1" : "camPlayer2") + "; the camera stays");
        return;
    }
    // The camera keeps its own z: a mark at (3, 1, 0) and a camera at z -10 give (3, 1, -10).
    const Vector3 target{mark->localPosition.x, mark->localPosition.y, camTrans->localPosition.z};
    GetEngine().GetTweens().MoveLocal(*camTrans, target, kGlideSeconds).SetEase(Ease::OutQuad);
}

}  // namespace bopper
