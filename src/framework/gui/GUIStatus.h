// GUIStatus: where a screen is in its life: not made, made, showing, shown, hiding, hidden.
#pragma once

namespace GFramework::GUI {

enum class GUIStatus { Invalid = 0, Ready = 1, Showing = 2, Showed = 3, Hiding = 4, Hidden = 5 };

}  // namespace GFramework::GUI
