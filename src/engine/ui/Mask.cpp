// Mask: the clip of an element as the overlap of the masks above it.
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace bopper {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // No overlap: an empty rectangle at the nearest corner, so nothing passes.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace

bool Mask::ClipRect(const SceneObject& element, Rect& clip) {
    bool masked = false;
    Rect overlap;
    for (const SceneObject* object = &element; object; object = object->Parent()) {
        const Mask* mask = object->GetComponent<Mask>();
        const Canvas* canvas = object->GetComponent<Canvas>();
        if (mask && mask->IsActiveAndEnabled()) {
            Rect rect;
            if (canvas) {
                const Vector2 size = canvas->Size();
                rect = {0.0f, 0.0f, size.x, size.y};
            } else if (const RectTransform* own = object->GetComponent<RectTransform>()) {
                rect = own->CanvasRect();
            } else {
                continue;  // a mask without a rectangle has nothing to clip to
            }
            overlap = masked ? Intersect(overlap, rect) : rect;
            masked = true;
        }
        // Rectangles above the canvas are not in its units.
        if (canvas) break;
    }
    if (masked) clip = overlap;
    return masked;
}

bool Mask::IsVisibleThroughMasks(const SceneObject& element, Vector2 canvasPoint) {
    Rect clip;
    if (!ClipRect(element, clip)) return true;
    return clip.width > 0.0f && clip.height > 0.0f && clip.Contains(canvasPoint);
}

}  // namespace bopper
