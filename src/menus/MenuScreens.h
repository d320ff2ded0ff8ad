// MenuScreens: the entry scene's menu screens on the screen framework — one handler per
// ScreenType, at the index of the type's number, each screen shown and hidden at once (no
// animation) and deactivated when hidden. Showing a screen hides every other one first. The back
// key reaches the screen shown, through the framework's "on top" test, and its MenuScreen presses
// that screen's back button.
//
// Made by the scene under the entry scene's controller (not at the top of the scene: the screens
// go with the scene they belong to).
#pragma once

#include "framework/gui/GUIManagerBase.h"
#include "menus/ScreenType.h"
#include "menus/ScreenTypeGroupMap.h"

namespace bopper {

class Button;
class FocusScope;
class MenuScreen;

class MenuScreens : public GFramework::GUI::GUIManagerBase {
public:
    // The screen of `row`: its first object is the screen, the others its group. Its handler is
    // made on a child of this object, named after the type; a row without objects is refused with
    // a warning (nullptr).
    MenuScreen* AddScreen(const ScreenTypeGroupMap& row, FocusScope* focus, Button* backButton);
    // Hides every other screen, then shows `type`; for a type without a screen, only the hiding.
    void Show(ScreenType type);
    // The handler of `type`'s screen; nullptr when it has none (or it is gone).
    GFramework::GUI::GUIHandlerBase* HandlerOf(ScreenType type) const;
};

}  // namespace bopper
