// MenuScreens: the menu screens' handlers and the switch from one screen to another.
#include "menus/MenuScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "menus/MenuScreen.h"

#include <string>

namespace bopper {
namespace {

// Builds one framework handler per screen type and switches screens by hiding the others before
// the requested one is shown. AddScreen turns a table row into a MenuScreen on the row's first
// object plus a handler, and files that handler in the inherited listHandler at the type's number.
// HandlerOf, HideGUI and ShowGUI are all given that same number, so the enum values and the list
// positions must stay equal. A screen has to be added before Show can reach it.
const char* NameOf(ScreenType type) {
    switch (type) {
        case ScreenType::Loading: return "Loading";
        case ScreenType::Entry: return "Entry";
        case ScreenType::StoryMode: return "StoryMode";
        case ScreenType::SongSelectionMode: return "SongSelectionMode";
        case ScreenType::Creative: return "Creative";
    }
    return "Screen";
}

}  // namespace

MenuScreen* MenuScreens::AddScreen(const ScreenTypeGroupMap& row, FocusScope* focus, Button* backButton) {
    if (row.GroupObjects.empty() || !row.GroupObjects.front()) {
        Log::Warning(std::string("[MenuScreens] | AddScreen | the screen ") + NameOf(row.ScreenType) +
                     " has no objects; it is left out");
        return nullptr;
    }
    SceneObject& screenObject = *row.GroupObjects.front();
    MenuScreen* screen = screenObject.GetComponent<MenuScreen>();
    if (!screen) screen = &screenObject.AddComponent<MenuScreen>();
    // The first object is left out because it is the screen's root, which the handler holds as
    // guiObject. The check at the top guarantees that begin() + 1 is valid, and a row with one
    // object gives an empty group.
    screen->groupObjects.assign(row.GroupObjects.begin() + 1, row.GroupObjects.end());
    screen->focus = focus;
    screen->backButton = backButton;

    auto& handler = GetSceneObject().CreateChild(NameOf(row.ScreenType)).AddComponent<GFramework::GUI::GUIHandlerBase>();
    handler.guiName = NameOf(row.ScreenType);
    handler.guiObject = &screenObject;
    handler.gui = screen;
    handler.guiAnimType = GFramework::GUI::GUIAnimationType::None;
    handler.hideAction = GFramework::GUI::GUIHideAction::Disable;
    const auto index = static_cast<std::size_t>(row.ScreenType);
    // Grows the list just far enough and fills the gaps with null: adding Creative (4) to an empty
    // list makes five slots, the first four null. Screens can therefore be added in any order, and
    // Show passes over the gaps.
    if (listHandler.size() <= index) listHandler.resize(index + 1, nullptr);
    listHandler[index] = &handler;
    return screen;
}

GFramework::GUI::GUIHandlerBase* MenuScreens::HandlerOf(ScreenType type) const {
    return GetHandler<GFramework::GUI::GUIHandlerBase>(static_cast<int>(type));
}

void MenuScreens::Show(ScreenType type) {
    for (std::size_t i = 0; i < listHandler.size(); ++i) {
        if (static_cast<int>(i) == static_cast<int>(type)) continue;
        GFramework::GUI::GUIHandlerBase* handler = HandlerOf(static_cast<ScreenType>(i));
        // A screen never shown yet is taken in first, so that it is hidden whatever the scene left showing.
        if (handler && handler->Init()) HideGUI(static_cast<int>(i));
    }
    ShowGUI(static_cast<int>(type));
}

}  // namespace bopper
