// Canvas: the root of a screen interface. Its layout is authored for a reference resolution
// (1920 × 1080) and scaled to the screen: the scale blends between matching the width and
// matching the height (logarithmically, so a screen twice as wide and half as high keeps scale 1
// at the halfway blend). The renderer backend writes the screen size; until then it is the
// reference. Rectangles under the canvas lay out inside Size(), in canvas units.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Vector2.h"

namespace bopper {


class Canvas : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    // Pixels of the screen the canvas covers.
    Vector2 screenSize{1920.0f, 1080.0f};
    // Higher orders draw over lower ones.
    int sortingOrder = 0;

    // Screen pixels per canvas unit; 1 when the sizes cannot give one (zero or negative).
    float ScaleFactor() const;
    // The screen in canvas units; the reference resolution while the screen has no size.
    Vector2 Size() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderSlot _renderSlot;
};

}  // namespace bopper
