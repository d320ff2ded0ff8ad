// DetectNotchScreen: the bar's one fit to the safe area.
#include "framework/DetectNotchScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <string>

namespace GFramework::Notch {
namespace {

// Fits a bar to the safe area once, when its object starts: Start turns the safe area's shares of
// the screen into pixels, and Fit logs both sizes before it looks for a rectangle to change.
std::string SizeText(bopper::Vector2 size) {
    return "(" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")";
}

}  // namespace

void DetectNotchScreen::Start() {
    const bopper::Vector2 screen = bopper::SafeArea::ScreenSize();
    const bopper::Rect safe = bopper::SafeArea::NormalizedSafeArea();
    Fit({safe.width * screen.x, safe.height * screen.y}, screen);
}

void DetectNotchScreen::Fit(bopper::Vector2 safeSize, bopper::Vector2 screenSize) {
    const std::string& name = GetSceneObject().Name();
    bopper::Log::Info(name + " ::areaSafe:: " + SizeText(safeSize));
    bopper::Log::Info(name + " ::screenSize:: " + SizeText(screenSize));
    auto* rect = GetSceneObject().GetComponent<bopper::RectTransform>();
    if (!rect) return;
    if (GameOrientation == NotchScreenOrientaton::Portrait) {
        // With 200 pixels of height left out and no offset, inset is 50, which gives a y position
        // of -18.75 and a height delta of -62.5.
        const float inset = (screenSize.y - safeSize.y) * 0.5f * 0.5f + offset.y;
        rect->anchoredPosition.y = inset * -0.375f;
        rect->sizeDelta.y = inset * -1.25f;
    } else {
        // Half the missing width per side: 200 left out gives inset 100 and a width delta of -200,
        // centred at x 0.
        const float inset = (screenSize.x - safeSize.x) * 0.5f;
        rect->anchoredPosition.x = 0.0f;
        rect->sizeDelta.x = -2.0f * inset;
    }
}

}  // namespace GFramework::Notch
