// The screen framework's components that screen templates may hold, registered with the
// ComponentFactory: "GUIAnimation" (its settings; the curve keeps its default, a straight 0 to 1 in
// one second) and "CloneScript". Screens register their own GUIBase type. Calling it again is
// harmless.
#pragma once

namespace GFramework::GUI {

void RegisterGUIComponents();

}  // namespace GFramework::GUI
