// MenuScreen: one menu screen of the entry scene on the screen framework (a GUIBase on the
// screen's root object). Besides its root it shows and hides the rest of its group — objects that
// live elsewhere in the scene, such as its background layers — and it answers the back key by
// pressing its own back button.
//
// Holds (set by the scene): `groupObjects` (not owned; may be shared with another screen: the
// screens are hidden before the next one shows), `focus` (the screen's keys and controller focus;
// while a panel over the screen holds the keys, the back key is that panel's), `backButton` (none
// on the Entry and Loading screens, which the back key leaves alone).
#pragma once

#include "framework/gui/GUIBase.h"

#include <vector>

namespace bopper {

class Button;
class FocusScope;
class SceneObject;

class MenuScreen : public GFramework::GUI::GUIBase {
public:
    std::vector<SceneObject*> groupObjects;
    FocusScope* focus = nullptr;
    Button* backButton = nullptr;

    void OnBeginShowing() override;
    void OnEndHidding() override;
    void OnBackKeyAndroid() override;
};

}  // namespace bopper
