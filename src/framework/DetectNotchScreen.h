// DetectNotchScreen: fits an interface bar to a screen with a cut-out. When its object starts it
// reads the screen's safe area once and moves and resizes its own layout rectangle: in portrait by
// a quarter of the height the safe area leaves out (plus the author's vertical offset), in
// landscape by half the width it leaves out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Vector2.h"

namespace GFramework::Notch {

enum class NotchScreenOrientaton { Landscape = 0, Portrait = 1 };

class DetectNotchScreen : public bopper::Component {
public:
    NotchScreenOrientaton GameOrientation = NotchScreenOrientaton::Portrait;
    // Only the second component is used: added to the portrait inset.
    bopper::Vector3 offset{0.0f, 0.0f, 0.0f};

    // Fits the rectangle (if the object has one) to a safe area of `safeSize` on a screen of
    // `screenSize`, both in pixels.
    void Fit(bopper::Vector2 safeSize, bopper::Vector2 screenSize);

protected:
    void Start() override;
};

}  // namespace GFramework::Notch
