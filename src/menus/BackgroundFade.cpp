// The fade of a menu background layer.
#include "menus/BackgroundFade.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace bopper {

// Fades an image linearly from its present colour to a target, one step per Update.
void BackgroundFade::Awake() {
    if (!image) image = GetSceneObject().GetComponent<Image>();
    if (image && !_hasTarget) _target = image->color;
}

void BackgroundFade::FadeTo(Color target) {
    // Without this, repeating the target every frame would keep resetting _t to 0 and hold the
    // fade at its start.
    if (_hasTarget && target == _target) return;
    _hasTarget = true;
    _target = target;
    if (!image) return;
    _from = image->color;
    _t = 0.0f;
    _fading = true;
}

void BackgroundFade::Update() {
    if (!_fading || !image) return;
    // Also keeps a zero length from reaching the division below.
    if (_t >= 1.0f || seconds <= 0.0f) {
        image->color = _target;
        _fading = false;
        return;
    }
    image->color = Color::Lerp(_from, _target, _t);
    _t += static_cast<float>(GetEngine().GetTime().deltaTime) / seconds;
}

}  // namespace bopper
