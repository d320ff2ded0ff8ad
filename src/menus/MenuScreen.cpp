// MenuScreen: a menu screen's group shown and hidden with it, and its back button on the back key.
#include "menus/MenuScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"

namespace bopper {

void MenuScreen::OnBeginShowing() {
    for (SceneObject* object : groupObjects)
        if (object) object->SetActive(true);
}

void MenuScreen::OnEndHidding() {
    for (SceneObject* object : groupObjects)
        if (object) object->SetActive(false);
}

void MenuScreen::OnBackKeyAndroid() {
    // An open panel (a prompt, a dialog, an advertisement) takes the back key itself.
    if (focus && !focus->TakesKeys()) return;
    if (backButton) backButton->Click();
}

}  // namespace bopper
