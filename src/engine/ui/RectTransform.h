// RectTransform: where an interface element lies inside its parent's rectangle. Its anchors are
// fractions of the parent's size (equal anchors pin it to a point, different ones stretch it
// with the parent); sizeDelta is added to the anchored span; the pivot is the point of the
// element (as a fraction of its size) that sits at the anchors' reference point moved by
// anchoredPosition. An object with a Canvas is a root: its rectangle is the whole canvas.
// Rectangles are in canvas units with y upwards; outside a canvas the parent counts as empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

namespace bopper {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // Width and height.
    Vector2 Size() const;
    // The rectangle relative to the parent rectangle's lower-left corner.
    Rect RectInParent() const;
    // The rectangle relative to the root canvas's lower-left corner.
    Rect CanvasRect() const;

    // The rectangle of an object's parent as the layout sees it (the parent's canvas or rectangle),
    // relative to the root canvas; empty when the parent has neither.
    static Rect ParentCanvasRect(const SceneObject& object);

private:
    Rect WithinParent(Vector2 parentSize) const;
};

}  // namespace bopper
