// World2UI: converts screen and world positions into positions relative to a user-interface
// rectangle's anchors, on a canvas of the application's reference size.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/Vector2.h"

namespace bopper {
class Camera;
class RectTransform;
}  // namespace bopper

namespace com::vellum {

class World2UI {
public:
    // The canvas's reference size, set by the application; 0 until one does.
    static inline int ScreenWidth = 0;
    static inline int ScreenHeight = 0;

    // `screenPos` minus the centre of the rectangle's anchors on the canvas.
    static bopper::Vector2 Screen2UI(const bopper::RectTransform& ui, bopper::Vector2 screenPos);
    // Screen2UI of where `camera` shows `position` (pixels from the bottom-left of its target).
    static bopper::Vector2 ChangeWorld2UI(const bopper::Camera& camera, bopper::Vector3 position, const bopper::RectTransform& ui);
    // Where an orthographic `camera` shows `position`, in pixels from the bottom-left.
    static bopper::Vector2 WorldToScreenPoint(const bopper::Camera& camera, bopper::Vector3 position);
};

}  // namespace com::vellum
