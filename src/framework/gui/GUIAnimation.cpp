// GUIAnimation: passes along the curve, the kinds' changes and the end state.
#include "framework/gui/GUIAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace GFramework::GUI {
namespace {

using bopper::Vector3;

// The factor is not clamped, so a curve that overshoots carries the result past b: from 0 to 10 at
// 1.2 gives 12.
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b + a * -1.0f) * t; }

}  // namespace

// A negative result means no last pass; End and Update test the sign before they use the count.
// Several plays at least one pass, even with a loopCount of 0.
int GUIAnimation::Passes() const {
    switch (playType) {
        case GUIAnimPlayType::Once: return 1;
        case GUIAnimPlayType::Several: return std::max(1, loopCount);
        case GUIAnimPlayType::Loop: return -1;
    }
    return 1;
}

// Takes the state that every step is computed from. For a rectangle x and y come from the anchored
// position and only z from the transform, so Restore has to write back the same mix.
void GUIAnimation::Capture() {
    bopper::SceneObject& object = GetSceneObject();
    if (const auto* rect = object.GetComponent<bopper::RectTransform>())
        _startPosition = {rect->anchoredPosition.x, rect->anchoredPosition.y, GetTransform().localPosition.z};
    else
        _startPosition = GetTransform().localPosition;
    _startRotation = GetTransform().localRotation;
    _startScale = GetTransform().localScale;
    if (const auto* image = object.GetComponent<bopper::Image>()) {
        _startColor = image->color;
        _startShown = image->IsEnabled();
    } else if (const auto* text = object.GetComponent<bopper::Text>()) {
        _startColor = text->color;
        _startShown = text->IsEnabled();
    }
}

void GUIAnimation::Restore() {
    bopper::SceneObject& object = GetSceneObject();
    if (auto* rect = object.GetComponent<bopper::RectTransform>()) {
        rect->anchoredPosition = {_startPosition.x, _startPosition.y};
        GetTransform().localPosition.z = _startPosition.z;
    } else {
        GetTransform().localPosition = _startPosition;
    }
    GetTransform().localRotation = _startRotation;
    GetTransform().localScale = _startScale;
    // Colour and visibility go back only for the two kinds that change them, so what other code
    // set during a move or a turn is kept.
    if (animType != GUIAnimType::Blink && animType != GUIAnimType::Gradient) return;
    if (auto* image = object.GetComponent<bopper::Image>()) {
        image->color = _startColor;
        image->SetEnabled(_startShown);
    } else if (auto* text = object.GetComponent<bopper::Text>()) {
        text->color = _startColor;
        text->SetEnabled(_startShown);
    }
}

void GUIAnimation::PlayGUIAnimation(const GUIParameter& /*parameter*/) {
    // A restart puts the first start back instead of capturing, otherwise the half-way state would
    // become the new start and the element would drift with each restart.
    if (_playing) Restore();
    else Capture();
    _playing = true;
    _elapsed = 0.0;
    AnimationBeginEvent.Invoke();
    ApplyAt(0, 0.0);
}

void GUIAnimation::ForceEndAnim() {
    if (!_playing) return;
    End();
}

void GUIAnimation::End() {
    // Cleared before the end event, so a listener may call PlayGUIAnimation again and it counts as
    // a fresh start that captures the end state.
    _playing = false;
    const int passes = Passes();
    if (isResetPos || passes < 0)
        Restore();
    else
        ApplyAt(passes - 1, animCurve.Duration());
    AnimationEndEvent.Invoke();
}

void GUIAnimation::Update() {
    if (!_playing) return;
    _elapsed += GetTime().deltaTime;
    const double length = animCurve.Duration();
    const int passes = Passes();
    // Ending here also keeps the division below away from a zero length.
    if (length <= 0.0) {
        End();
        return;
    }
    // With a length of 2 and 5 elapsed this is pass 2, 1 into it. A long frame can skip whole
    // passes.
    const auto pass = static_cast<long long>(std::floor(_elapsed / length));
    if (passes >= 0 && pass >= passes) {
        End();
        return;
    }
    // ApplyAt needs only whether the pass is odd, so the remainder is enough and the cast stays in
    // range however long a loop runs.
    ApplyAt(static_cast<int>(pass % 2), _elapsed - static_cast<double>(pass) * length);
}

void GUIAnimation::ApplyAt(int pass, double time) {
    const double length = animCurve.Duration();
    if (isReverseAnim && pass % 2 == 1) time = length - time;
    // Pass time counts from 0 but the curve from its first key: with a first key at 0.5, time 0.25
    // is read at 0.75.
    const float first = animCurve.Length() > 0 ? animCurve.Keys().front().time : 0.0f;
    const float value = length > 0.0 ? animCurve.Evaluate(first + static_cast<float>(time))
                                     : (animCurve.Length() > 0 ? animCurve.Keys().back().value : 1.0f);
    Apply(value, length > 0.0 ? time / length : 1.0);
}

void GUIAnimation::Apply(float value, double fraction) {
    bopper::SceneObject& object = GetSceneObject();
    bopper::Transform& transform = GetTransform();
    auto* rect = object.GetComponent<bopper::RectTransform>();
    auto place = [&](Vector3 position) {
        if (rect) {
            rect->anchoredPosition = {position.x, position.y};
            transform.localPosition.z = position.z;
        } else {
            transform.localPosition = position;
        }
    };
    auto* image = object.GetComponent<bopper::Image>();
    auto* text = object.GetComponent<bopper::Text>();
    switch (animType) {
        case GUIAnimType::None: break;
        case GUIAnimType::MoveHorizontal: place(_startPosition + Vector3{moveDistance * value, 0.0f, 0.0f}); break;
        case GUIAnimType::MoveVertical: place(_startPosition + Vector3{0.0f, moveDistance * value, 0.0f}); break;
        case GUIAnimType::MoveToLocalPos: place(Lerp(_startPosition, moveTo, value)); break;
        case GUIAnimType::MoveToWorldPos: {
            // From where it started, in the world, to `moveTo`.
            transform.localPosition = _startPosition;
            const Vector3 from = transform.Position();
            transform.SetPosition(Lerp(from, moveTo, value));
            break;
        }
        case GUIAnimType::RotateX: transform.localRotation = _startRotation + Vector3{rotAngle * value, 0.0f, 0.0f}; break;
        case GUIAnimType::RotateY: transform.localRotation = _startRotation + Vector3{0.0f, rotAngle * value, 0.0f}; break;
        case GUIAnimType::RotateZ: transform.localRotation = _startRotation + Vector3{0.0f, 0.0f, rotAngle * value}; break;
        // With zoomScale 1.2, a curve value of 0.5 gives 1.1 times the starting scale.
        case GUIAnimType::Zoom: transform.localScale = _startScale * (1.0f + (zoomScale - 1.0f) * value); break;
        case GUIAnimType::Blink: {
            // Goes by the share of the pass's time, not the curve's value; a mirrored pass
            // therefore begins with the hidden part.
            const bool shown = fraction < static_cast<double>(showingPercent);
            if (image) image->SetEnabled(shown);
            else if (text) text->SetEnabled(shown);
            break;
        }
        case GUIAnimType::Gradient: {
            bopper::Color color = _startColor;
            // Clamped, so an overshooting curve never takes alpha below 0 or above where it
            // started.
            color.a = _startColor.a * std::clamp(value, 0.0f, 1.0f);
            if (image) image->color = color;
            else if (text) text->color = color;
            break;
        }
        case GUIAnimType::ScrollInt:
            if (textBox)
                textBox->text = std::to_string(static_cast<long long>(
                    std::lround(static_cast<double>(fromInt) + static_cast<double>(toInt - fromInt) * value)));
            break;
        case GUIAnimType::ScrollFloat:
            if (textBox) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(fromFloat + (toFloat - fromFloat) * value));
                textBox->text = shown;
            }
            break;
    }
}

}  // namespace GFramework::GUI
