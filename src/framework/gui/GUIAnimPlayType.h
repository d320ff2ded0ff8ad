// GUIAnimPlayType: how many passes an element animation plays: one, `loopCount`, or until stopped.
#pragma once

namespace GFramework::GUI {

enum class GUIAnimPlayType { Once, Several, Loop };

}  // namespace GFramework::GUI
