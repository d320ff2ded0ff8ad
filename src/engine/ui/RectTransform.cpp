// RectTransform: the layout of a rectangle from its anchors, pivot, size and position.
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace bopper {

namespace {

// The rectangle an object gives its children, relative to the root canvas; empty if it gives none.
Rect OwnCanvasRect(const SceneObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        const Vector2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->CanvasRect();
    return {};
}

}  // namespace

Rect RectTransform::ParentCanvasRect(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    return parent ? OwnCanvasRect(*parent) : Rect{};
}

Vector2 RectTransform::Size() const { return RectInParent().Size(); }

Rect RectTransform::RectInParent() const {
    return WithinParent(ParentCanvasRect(GetSceneObject()).Size());
}

Rect RectTransform::CanvasRect() const {
    const SceneObject& object = GetSceneObject();
    if (object.GetComponent<Canvas>()) return WithinParent({});
    // The parent is looked up once per level, so the walk up the hierarchy stays linear.
    const Rect parent = ParentCanvasRect(object);
    Rect rect = WithinParent(parent.Size());
    rect.x += parent.x;
    rect.y += parent.y;
    return rect;
}

Rect RectTransform::WithinParent(Vector2 parentSize) const {
    if (const Canvas* canvas = GetSceneObject().GetComponent<Canvas>()) {
        const Vector2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    const Vector2 span = anchorMax - anchorMin;
    const Vector2 size = Vector2::Scale(parentSize, span) + sizeDelta;
    const Vector2 reference = Vector2::Scale(parentSize, anchorMin + Vector2::Scale(span, pivot));
    const Vector2 min = reference + anchoredPosition - Vector2::Scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

}  // namespace bopper
