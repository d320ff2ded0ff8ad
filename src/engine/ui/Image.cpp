// Image: the fill fraction's bounds.
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace bopper {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Warning("[Image] | SetFillAmount | " + GetSceneObject().Name() + " | not a number, fill unchanged");
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!sprite || !rect) return;
    const Vector2 pixels = sprite->PixelRect().Size();
    // A stretched axis keeps its stretch: its size is the anchored span plus sizeDelta.
    const Vector2 span = rect->anchorMax - rect->anchorMin;
    if (span.x == 0.0f) rect->sizeDelta.x = pixels.x;
    if (span.y == 0.0f) rect->sizeDelta.y = pixels.y;
}

}  // namespace bopper
