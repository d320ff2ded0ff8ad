// GUIAnimation: a small animation of one element inside a screen — a move, a turn, a zoom, a
// blink, a fade or a counting number — along `animCurve` (its value at each moment: 0 is where the
// element started, 1 the full change). Its screen's handler plays it when the screen starts
// showing (with autoPlay) and ends it at once when the screen has hidden.
//
// Playing: a pass lasts the curve's length (a curve of fewer than two keys jumps to its end);
// Once plays one pass, Several `loopCount` passes, Loop until ended. With isReverseAnim every
// second pass runs backwards (there and back). At the end (or ForceEndAnim) the element keeps the
// last pass's end, or with isResetPos (and always for Loop) goes back to where it started.
// Kinds: MoveHorizontal / MoveVertical by `moveDistance` (canvas units for rectangles, local units
// otherwise), MoveToLocalPos / MoveToWorldPos towards `moveTo`, RotateX/Y/Z by `rotAngle` degrees,
// Zoom to `zoomScale` times its scale, Blink (its Image or Text shown for `showingPercent` of each
// pass), Gradient (their alpha times the curve), ScrollInt / ScrollFloat (`textBox` counting from
// `fromInt` to `toInt`, or `fromFloat` to `toFloat` with two decimals).
// Per frame while playing: one step on the frame's scaled time; `isPlayCoroutine` is kept for
// authors but plays the same way (a routine would end for good when the element is deactivated).
// Publishes: AnimationBeginEvent when it starts, AnimationEndEvent when it ends.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/events/ListenerList.h"
#include "engine/tween/AnimationCurve.h"
#include "framework/gui/GUIAnimPlayType.h"
#include "framework/gui/GUIAnimType.h"
#include "framework/gui/GUIParameter.h"

namespace bopper {
class Text;
}

namespace GFramework::GUI {

class GUIAnimation : public bopper::Component {
public:
    bool autoPlay = true;
    GUIAnimType animType = GUIAnimType::None;
    float moveDistance = 100.0f;
    bopper::Vector3 moveTo{};
    float rotAngle = 90.0f;
    float zoomScale = 1.2f;
    float showingPercent = 0.5f;
    int fromInt = 0;
    int toInt = 0;
    float fromFloat = 0.0f;
    float toFloat = 0.0f;
    bopper::Text* textBox = nullptr;
    bopper::AnimationCurve animCurve = bopper::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    GUIAnimPlayType playType = GUIAnimPlayType::Once;
    int loopCount = 1;
    bool isReverseAnim = false;
    bool isResetPos = false;
    bool isPlayCoroutine = true;

    bopper::ListenerList<void()> AnimationBeginEvent;
    bopper::ListenerList<void()> AnimationEndEvent;

    // Starts from the element's present state (again from the first start if it is playing).
    void PlayGUIAnimation(const GUIParameter& parameter = {});
    // Ends at once in the end state; nothing when it is not playing.
    void ForceEndAnim();
    bool IsPlaying() const { return _playing; }

protected:
    void Update() override;

private:
    void Capture();
    void Restore();
    // The element at `pass` (0, 1, ...) and `time` into it.
    void ApplyAt(int pass, double time);
    void Apply(float value, double fraction);
    void End();
    int Passes() const;

    bool _playing = false;
    double _elapsed = 0.0;
    bopper::Vector3 _startPosition{};
    bopper::Vector3 _startRotation{};
    bopper::Vector3 _startScale{1.0f, 1.0f, 1.0f};
    bopper::Color _startColor{};
    bool _startShown = true;
};

}  // namespace GFramework::GUI
