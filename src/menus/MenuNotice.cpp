// MenuNotice: the message's hold and fade.
#include "menus/MenuNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace bopper {

void MenuNotice::Show(std::string message) {
    // The authored colours, read at the first message: the builder sets the parts after Awake.
    if (!_colorsRead) {
        if (text) _textColor = text->color;
        if (backdrop) _backdropColor = backdrop->color;
        _colorsRead = true;
    }
    if (text) text->text = std::move(message);
    _elapsed = 0.0;
    SetAlpha(1.0f);
    GetSceneObject().SetActive(true);
}

void MenuNotice::Hide() { GetSceneObject().SetActive(false); }

bool MenuNotice::IsShowing() const { return GetSceneObject().IsActiveInHierarchy(); }

void MenuNotice::Update() {
    _elapsed += GetEngine().GetTime().unscaledDeltaTime;
    if (_elapsed >= kHoldSeconds + kFadeSeconds) {
        Hide();
        return;
    }
    if (_elapsed > kHoldSeconds) SetAlpha(static_cast<float>(1.0 - (_elapsed - kHoldSeconds) / kFadeSeconds));
}

void MenuNotice::SetAlpha(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (text) text->color.a = _textColor.a * fraction;
    if (backdrop) backdrop->color.a = _backdropColor.a * fraction;
}

}  // namespace bopper
