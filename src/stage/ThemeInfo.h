// ThemeInfo: the stage as it is set up for one match — the two singers and the companion, the
// stage's background object and the camera marks. One lives in the match scene (held by its
// Theme); the stage set-up fills the characters and the shared ThemeInfoAsset publishes it.
//
// Set by the scene: `stage` (the background object, replaced in creative mode), `camCenter`,
// `camPlayer1`, `camPlayer2` (objects whose positions the camera glides to). The characters are
// set by Theme and are children of the Theme's object, so they live as long as it does.
#pragma once

namespace bopper {

class CharController;
class SceneObject;
class Transform;

struct ThemeInfo {
    CharController* player1 = nullptr;  // the player's character
    CharController* player2 = nullptr;  // the opponent
    CharController* girl = nullptr;     // the companion beside the stage; may be absent
    SceneObject* stage = nullptr;
    Transform* camCenter = nullptr;
    Transform* camPlayer1 = nullptr;  // camera position for the player's turn
    Transform* camPlayer2 = nullptr;  // camera position for the opponent's turn
};

}  // namespace bopper
