// Canvas: the scale from the reference resolution to the screen.
#include "engine/ui/Canvas.h"

#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Keeps the canvas in the render registry while it is enabled, and derives one scale from the
// screen and reference sizes, by which Size() divides the screen to get canvas units.
void Canvas::OnEnable() { RenderRegistry::Add(*this); }
void Canvas::OnDisable() { RenderRegistry::Remove(*this); }

float Canvas::ScaleFactor() const {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return 1.0f;
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    // Blended as powers of two: 3840 × 1080 against 1920 × 1080 gives 1 and 0, so a match of 0.5
    // scales by 2^0.5, about 1.41.
    const double logWidth = std::log2(static_cast<double>(screenSize.x) / referenceResolution.x);
    const double logHeight = std::log2(static_cast<double>(screenSize.y) / referenceResolution.y);
    return static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * match));
}

Vector2 Canvas::Size() const {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return referenceResolution;
    const float scale = ScaleFactor();
    return {screenSize.x / scale, screenSize.y / scale};
}

}  // namespace bopper
