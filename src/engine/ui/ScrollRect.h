// ScrollRect: a vertical scroll view. It moves its `content` (a RectTransform inside the viewport,
// usually taller than it) up and down behind the `viewport` (its own RectTransform unless another
// is set), and keeps the content between its top and its bottom edge (clamped movement). The
// position reads 0..1 as a scroll bar shows it (1 = top); the content offset is how far the
// content's top has moved above the viewport's top. The input module drags it with the pointer
// (BeginDrag/Drag/EndDrag in canvas units) and turns the wheel (Scroll); after a drag the content
// glides on, slowing down by `decelerationRate` per second until it stops. Inertia and
// re-clamping (the content shrank, code moved it) run in Update on the frame's unscaled delta, so
// they are deterministic for a given frame time. Content no taller than the viewport stays at the
// top and does not scroll. The scroll view owns the content's vertical anchoredPosition.
//
// Publishes: onValueChanged(normalizedPosition) once per change of the position, whatever moved it.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "engine/render/Vector2.h"

namespace bopper {

class RectTransform;

class ScrollRect : public Component {
public:
    // Not owned; the scroll view does nothing without content.
    RectTransform* content = nullptr;
    // Not owned; none uses the RectTransform on this object.
    RectTransform* viewport = nullptr;
    bool inertia = true;
    // Fraction of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Canvas units per notch of the wheel.
    float scrollStep = 60.0f;

    ListenerList<void(float)> onValueChanged;

    // 1 at the top, 0 at the bottom; 1 when the content does not scroll.
    float VerticalNormalizedPosition() const;
    // Kept within 0..1; not a number is refused with a warning. Stops any glide.
    void SetVerticalNormalizedPosition(float position);
    // 0 at the top, ScrollRange() at the bottom.
    float ContentOffset() const;
    // Clamped to 0..ScrollRange(). Stops any glide.
    void SetContentOffset(float offset);
    // How far the content can move: its height less the viewport's, at least 0.
    float ScrollRange() const;
    bool CanScroll() const { return ScrollRange() > 0.0f; }

    // The pointer went down on the view (canvas units). False when it cannot scroll or is not
    // active and enabled. Stops any glide.
    bool BeginDrag(Vector2 canvasPosition);
    // The content follows the pointer's vertical movement since BeginDrag, clamped.
    void Drag(Vector2 canvasPosition);
    // Lets the content glide on at the speed it was dragged with (when inertia is on).
    void EndDrag();
    bool IsDragging() const { return _dragging; }
    // Positive notches (the wheel turned away from the user) move towards the top. Stops any glide.
    void Scroll(float wheelDelta);

    // Canvas units per second, positive while the content moves up (towards the bottom of the list).
    float Velocity() const { return _velocity; }
    void StopMovement() { _velocity = 0.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Geometry {
        float offset = 0.0f;
        float range = 0.0f;
    };
    // False without content or a viewport.
    bool Measure(Geometry& geometry) const;
    const RectTransform* View() const;
    // Moves the content to `offset` clamped; returns the offset it reached.
    float MoveTo(float offset);
    void PublishIfChanged(float position);
    // Folds the offset dragged since the last call into the speed estimate.
    void FollowDragSpeed(float dt);

    bool _dragging = false;
    float _dragStartPointer = 0.0f;
    float _dragStartOffset = 0.0f;
    // Offset moved by Drag since the last Update, for the speed estimate.
    float _dragMoved = 0.0f;
    float _velocity = 0.0f;
    float _lastPosition = 1.0f;
};

}  // namespace bopper
