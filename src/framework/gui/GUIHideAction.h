// GUIHideAction: what becomes of a hidden screen: kept inactive, or destroyed (made again when next shown).
#pragma once

namespace GFramework::GUI {

enum class GUIHideAction { Disable = 0, Destroy = 1 };

}  // namespace GFramework::GUI
