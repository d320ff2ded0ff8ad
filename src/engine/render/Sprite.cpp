// Sprite: construction with its input checks.
#include "engine/render/Sprite.h"

#include "engine/log/Log.h"

#include <cmath>

namespace bopper {

namespace {

// The finite test comes first, so NaN and infinity end up as 0 just as -3 does; 0 itself passes
// without a warning.
float NonNegative(float value, const std::string& sprite, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    Log::Warning("[Sprite] | " + sprite + " | " + what + " must be 0 or more, using 0");
    return 0.0f;
}

}  // namespace

Sprite::Sprite(std::string name, std::string texturePath, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Asset(std::move(name)), _texturePath(std::move(texturePath)), _rect(rect), _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit) {
    // Name() is used because the `name` parameter was already moved into the base, which is built
    // before this body runs.
    _rect.width = NonNegative(_rect.width, Name(), "width");
    _rect.height = NonNegative(_rect.height, Name(), "height");
    if (!std::isfinite(_rect.x) || !std::isfinite(_rect.y)) {
        Log::Warning("[Sprite] | " + Name() + " | rectangle position is not a number, using 0");
        // Each coordinate is judged alone, so a good x survives a bad y.
        _rect.x = std::isfinite(_rect.x) ? _rect.x : 0.0f;
        _rect.y = std::isfinite(_rect.y) ? _rect.y : 0.0f;
    }
    if (!std::isfinite(_pivot.x) || !std::isfinite(_pivot.y)) {
        Log::Warning("[Sprite] | " + Name() + " | pivot is not a number, using the centre");
        // Both halves are replaced together: {0.2, NaN} becomes {0.5, 0.5}.
        _pivot = {0.5f, 0.5f};
    }
    // WorldSize divides by this value, so zero must never be stored.
    if (!(std::isfinite(_pixelsPerUnit) && _pixelsPerUnit > 0.0f)) {
        Log::Warning("[Sprite] | " + Name() + " | pixels per unit must be above 0, using 100");
        _pixelsPerUnit = kDefaultPixelsPerUnit;
    }
}

}  // namespace bopper
