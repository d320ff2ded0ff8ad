// GUIAnimShowHide: what a scripted show or hide does to the canvas's children along its curve.
#pragma once

namespace GFramework::GUI {

enum class GUIAnimShowHide { Direct = 0, MoveHorizontal = 1, MoveVertical = 2, RotateX = 3, RotateY = 4, RotateZ = 5, Zoom = 6 };

}  // namespace GFramework::GUI
