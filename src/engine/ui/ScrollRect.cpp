// ScrollRect: the content's offset behind the viewport, dragging, the wheel and the glide after a drag.
#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/GuardedInvoke.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {

// Below this speed (canvas units per second) a glide has stopped.
constexpr float kRestSpeed = 1.0f;
// How fast the speed estimate follows the drag (per second): smooths frames with uneven moves.
constexpr float kSpeedFollow = 10.0f;

float Position(float offset, float range) {
    return range > 0.0f ? std::clamp(1.0f - offset / range, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

const RectTransform* ScrollRect::View() const {
    return viewport ? viewport : GetSceneObject().GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Geometry& geometry) const {
    const RectTransform* view = View();
    if (!content || !view) return false;
    const Rect c = content->CanvasRect();
    const Rect v = view->CanvasRect();
    geometry.offset = (c.y + c.height) - (v.y + v.height);
    geometry.range = std::max(0.0f, c.height - v.height);
    return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Geometry g;
    return Measure(g) ? Position(g.offset, g.range) : 1.0f;
}

float ScrollRect::ContentOffset() const {
    Geometry g;
    return Measure(g) ? g.offset : 0.0f;
}

float ScrollRect::ScrollRange() const {
    Geometry g;
    return Measure(g) ? g.range : 0.0f;
}

float ScrollRect::MoveTo(float offset) {
    Geometry g;
    if (!Measure(g)) return 0.0f;
    // A bad step or rate must not leave a NaN in the content's position.
    const float reached = std::clamp(std::isfinite(offset) ? offset : g.offset, 0.0f, g.range);
    if (reached != g.offset) content->anchoredPosition.y += reached - g.offset;
    PublishIfChanged(Position(reached, g.range));
    return reached;
}

void ScrollRect::PublishIfChanged(float position) {
    if (position == _lastPosition) return;
    _lastPosition = position;
    ui_detail::GuardedInvoke(onValueChanged, "[ScrollRect] | onValueChanged", *this, position);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    if (std::isnan(position)) {
        Log::Warning("[ScrollRect] | SetVerticalNormalizedPosition | " + GetSceneObject().Name() +
                     " | not a number, position unchanged");
        return;
    }
    _velocity = 0.0f;
    MoveTo((1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollRange());
}

void ScrollRect::SetContentOffset(float offset) {
    if (std::isnan(offset)) {
        Log::Warning("[ScrollRect] | SetContentOffset | " + GetSceneObject().Name() +
                     " | not a number, offset unchanged");
        return;
    }
    _velocity = 0.0f;
    MoveTo(offset);
}

bool ScrollRect::BeginDrag(Vector2 canvasPosition) {
    if (!IsActiveAndEnabled() || !std::isfinite(canvasPosition.y)) return false;
    Geometry g;
    if (!Measure(g)) {
        Log::Warning("[ScrollRect] | BeginDrag | " + GetSceneObject().Name() +
                     " | no content or viewport, drag ignored");
        return false;
    }
    _velocity = 0.0f;
    if (g.range <= 0.0f) return false;
    _dragging = true;
    _dragStartPointer = canvasPosition.y;
    _dragStartOffset = g.offset;
    _dragMoved = 0.0f;
    return true;
}

void ScrollRect::Drag(Vector2 canvasPosition) {
    if (!_dragging || !std::isfinite(canvasPosition.y)) return;
    const float before = ContentOffset();
    _dragMoved += MoveTo(_dragStartOffset + (canvasPosition.y - _dragStartPointer)) - before;
}

void ScrollRect::EndDrag() {
    if (!_dragging) return;
    _dragging = false;
    // Moves made this frame, which Update has not seen, count towards the speed it is let go with.
    if (_dragMoved != 0.0f) FollowDragSpeed(static_cast<float>(GetTime().unscaledDeltaTime));
    if (!inertia) _velocity = 0.0f;
}

void ScrollRect::FollowDragSpeed(float dt) {
    if (dt > 0.0f) _velocity += (_dragMoved / dt - _velocity) * std::min(1.0f, dt * kSpeedFollow);
    _dragMoved = 0.0f;
}

void ScrollRect::Scroll(float wheelDelta) {
    if (!IsActiveAndEnabled() || !std::isfinite(wheelDelta) || wheelDelta == 0.0f) return;
    _velocity = 0.0f;
    MoveTo(ContentOffset() - wheelDelta * scrollStep);
}

void ScrollRect::OnEnable() { _lastPosition = VerticalNormalizedPosition(); }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = 0.0f;
}

void ScrollRect::Update() {
    Geometry g;
    if (!Measure(g)) return;
    const float dt = static_cast<float>(GetTime().unscaledDeltaTime);
    if (_dragging) {
        FollowDragSpeed(dt);
        MoveTo(g.offset);  // the content may have shrunk under the pointer
        return;
    }
    if (_velocity == 0.0f || !inertia || !(dt > 0.0f)) {
        if (!inertia) _velocity = 0.0f;
        MoveTo(g.offset);  // brings content that shrank or was moved by code back within range
        return;
    }
    const float target = g.offset + _velocity * dt;
    const float rate = std::isfinite(decelerationRate) ? std::clamp(decelerationRate, 0.0f, 1.0f) : 0.0f;
    _velocity *= std::pow(rate, dt);
    if (std::fabs(_velocity) < kRestSpeed) _velocity = 0.0f;
    if (MoveTo(target) != target) _velocity = 0.0f;  // reached an edge
}

}  // namespace bopper
