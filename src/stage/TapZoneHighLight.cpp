// A hit zone's colour fades.
#include "stage/TapZoneHighLight.h"

#include "engine/reflect/ComponentFactory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace bopper {

// Runs one colour fade at a time from shared state: a start colour, an end colour, a progress
// value and a flag. SetTargetResult picks the target and HighLight passes it to FadeTo, which
// resets that state and takes the first step. The routine started in OnEnable takes the later
// steps through StepFade, which clears the flag once the end colour is shown.
void TapZoneHighLight::Awake() { _targetColor = _colorSet.none; }

void TapZoneHighLight::OnEnable() { _lerpCorou = StartRoutine(Fades()); }

Routine TapZoneHighLight::Fades() {
    for (;;) {
        co_await EndOfFrame{};
        if (_fading) StepFade();
    }
}

void TapZoneHighLight::SetTargetResult(InputResult inputResult) {
    switch (inputResult) {
        case InputResult::Miss: _targetColor = _colorSet.miss; break;
        case InputResult::Shit: _targetColor = _colorSet.shit; break;
        case InputResult::Bad: _targetColor = _colorSet.bad; break;
        case InputResult::Good: _targetColor = _colorSet.good; break;
        case InputResult::Sick: _targetColor = _colorSet.sick; break;
        case InputResult::Hold: return;
        default: _targetColor = _colorSet.none; return;
    }
    HighLight();
}

void TapZoneHighLight::HighLight() { FadeTo(_targetColor); }

void TapZoneHighLight::StopHighLight() {
    FadeTo(_colorSet.none);
    _targetColor = _colorSet.none;
}

void TapZoneHighLight::FadeTo(Color color) {
    // Cleared before the image check, so a call without an image leaves no fade pending.
    _fading = false;
    if (!_image) return;
    // Starting from the colour on show, not from the old target, keeps an interrupted fade from
    // jumping.
    _from = _image->color;
    _to = color;
    _t = 0.0f;
    _fading = true;
    StepFade();  // the first step shows where the fade starts from
}

void TapZoneHighLight::StepFade() {
    if (!_image) {
        _fading = false;
        return;
    }
    if (_t >= 1.0f) {
        ShowColour(_to);
        _fading = false;
        return;
    }
    ShowColour(Color::Lerp(_from, _to, _t));
    // Progress moves on after the colour is shown. With frames of 0.05 s the steps show 0, 0.286,
    // 0.571 and 0.857; progress is then 1.143, and the fifth step shows the end colour exactly.
    _t += static_cast<float>(GetTime().deltaTime) / _inTime;
}

void TapZoneHighLight::ShowColour(Color colour) {
    _image->color = colour;
    if (_spriteRenderer) _spriteRenderer->color = colour;
}

void TapZoneHighLight::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<TapZoneHighLight>("TapZoneHighLight", {Field("_image", &TapZoneHighLight::_image),
                                                                               Field("_spriteRenderer", &TapZoneHighLight::_spriteRenderer)});
}

}  // namespace bopper
