// Image: a screen element that shows a sprite (or a plain colour rectangle without one) over its
// rectangle, tinted by `color`. In Filled mode only a fraction of it shows, measured along the
// fill direction from the fill origin (a health bar). Disabling the component hides it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace bopper {

class Image : public Component {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Start: the left edge (horizontal) or the bottom (vertical); End: the right edge or the top.
    enum class FillOrigin { Start, End };

    // Not owned; none shows a rectangle of `color`.
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;

    // Kept within 0 to 1; a value that is not a number is refused with a warning.
    void SetFillAmount(float amount);
    float FillAmount() const { return _fillAmount; }

    bool IsVisible() const { return IsActiveAndEnabled(); }
    // Sizes the element's rectangle to the sprite's own pixels (canvas units at the reference
    // resolution); without a sprite or a RectTransform nothing changes.
    void SetNativeSize();

private:
    float _fillAmount = 1.0f;
};

}  // namespace bopper
