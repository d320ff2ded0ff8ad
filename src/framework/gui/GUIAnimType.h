// GUIAnimType: what an element animation inside a screen changes.
#pragma once

namespace GFramework::GUI {

enum class GUIAnimType {
    None,
    MoveHorizontal,
    MoveVertical,
    MoveToWorldPos,
    MoveToLocalPos,
    RotateX,
    RotateY,
    RotateZ,
    Zoom,
    Blink,
    Gradient,
    ScrollInt,
    ScrollFloat,
};

}  // namespace GFramework::GUI
