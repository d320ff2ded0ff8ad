// GUIAnimationType: how a screen shows and hides: at once, with its clips, or moved by its curves.
#pragma once

namespace GFramework::GUI {

enum class GUIAnimationType { None = 0, AnimationClip = 1, Scripting = 2 };

}  // namespace GFramework::GUI
