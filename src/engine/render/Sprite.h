// Sprite: a named piece of a texture — which texture (by resource path), which rectangle of it
// in pixels, where its pivot lies and how many pixels make one world unit. It holds no pixels;
// the renderer backend loads the texture when it draws. Sprites are shared, unchanging content:
// the asset store owns them by name and renderers and images point at them.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

#include <string>

namespace bopper {

class Sprite : public Asset {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // A negative or non-finite rectangle size counts as 0 and a pivot that is not finite
    // as the centre, a pixels-per-unit value that is not above 0 as 100, each with a warning naming the sprite.
    Sprite(std::string name, std::string texturePath, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = kDefaultPixelsPerUnit);

    std::string_view TypeName() const override { return "Sprite"; }

    // Resource path of the texture ("Character/Hero/atlas").
    const std::string& TexturePath() const { return _texturePath; }
    // The sprite's pixels within the texture: x and y are its top-left corner, counted in pixels
    // from the image's left edge and top row (rows go down, as the image file stores them).
    const Rect& PixelRect() const { return _rect; }
    // Fraction of the rectangle, from its lower-left corner, that sits at the object's position.
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Width and height in world units.
    Vector2 WorldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

private:
    std::string _texturePath;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

}  // namespace bopper
