// Mask: an element whose rectangle clips everything drawn under it — its own graphic, its children
// and everything deeper; masks inside masks clip to the overlap. The mask's own Image is drawn
// only with showMaskGraphic (an invisible mask still clips). The renderer asks ClipRect for the
// clip of each element it draws, and the input module asks IsVisibleThroughMasks before letting a
// pointer hit an element, so what is clipped away can neither be seen nor tapped.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

namespace bopper {

class SceneObject;

class Mask : public Component {
public:
    bool showMaskGraphic = true;

    // The overlap (canvas units, as RectTransform::CanvasRect) of the rectangles of every active,
    // enabled Mask on the element and the objects above it up to its canvas. False (clip
    // untouched) when none applies; masks that do not overlap give an empty rectangle and true.
    static bool ClipRect(const SceneObject& element, Rect& clip);
    // True when no mask applies or the point (canvas units) lies inside the clip, edges included.
    static bool IsVisibleThroughMasks(const SceneObject& element, Vector2 canvasPoint);
};

}  // namespace bopper
