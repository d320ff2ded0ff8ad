// SafeArea: fits its object's RectTransform to the part of the screen that is not covered by a
// notch, rounded corners or system bars. The platform reports that area in screen pixels
// (SetScreenSafeArea; the whole screen until it does); the component turns it into anchors, as
// fractions of the screen, with no size or offset of its own, so it must sit directly under the
// canvas (which covers the screen). It fits itself when enabled and again in Update whenever the
// reported area changed; the anchors are its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

#include <cstdint>

namespace bopper {

class SafeArea : public Component {
public:
    // For the whole process (the screen is one): `pixels` has its origin at the screen's lower-left
    // corner, y upwards. Parts outside the screen are cut off; a screen without a size, or an
    // area that leaves nothing, is refused with a warning (the last area stays).
    static void SetScreenSafeArea(Rect pixels, Vector2 screenSize);
    // Back to the whole screen (a screen without cut-outs).
    static void ResetScreenSafeArea();
    // The area as fractions of the screen: (0, 0, 1, 1) for the whole screen.
    static Rect NormalizedSafeArea();
    // The screen's size in pixels as last reported; (0, 0) until the platform reports one.
    static Vector2 ScreenSize();

    // Fits now (Update does it on a change).
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override;

private:
    std::uint64_t _fitted = 0;
};

}  // namespace bopper
