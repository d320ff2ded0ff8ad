// World and screen positions turned into positions relative to interface anchors.
#include "corelib/World2UI.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace com::vellum {

// Maps a world position through an orthographic camera to pixels, then subtracts the midpoint of a
// rectangle's anchors. Anchors are fractions of the reference canvas: both at 0.5 on a width of
// 1920 give a centre of 960, so x = 1000 becomes 40.
bopper::Vector2 World2UI::Screen2UI(const bopper::RectTransform& ui, bopper::Vector2 screenPos) {
    const float cx = (ui.anchorMin.x + (ui.anchorMax.x - ui.anchorMin.x) * 0.5f) * static_cast<float>(ScreenWidth);
    const float cy = (ui.anchorMin.y + (ui.anchorMax.y - ui.anchorMin.y) * 0.5f) * static_cast<float>(ScreenHeight);
    return {screenPos.x - cx, screenPos.y - cy};
}

bopper::Vector2 World2UI::WorldToScreenPoint(const bopper::Camera& camera, bopper::Vector3 position) {
    const bopper::Rect view = camera.OrthographicBounds();
    // An empty view would divide by zero below, so it yields a default vector.
    if (view.width <= 0.0f || view.height <= 0.0f) return {};
    return {(position.x - view.x) / view.width * static_cast<float>(camera.pixelWidth),
            (position.y - view.y) / view.height * static_cast<float>(camera.pixelHeight)};
}

bopper::Vector2 World2UI::ChangeWorld2UI(const bopper::Camera& camera, bopper::Vector3 position, const bopper::RectTransform& ui) {
    return Screen2UI(ui, WorldToScreenPoint(camera, position));
}

}  // namespace com::vellum
