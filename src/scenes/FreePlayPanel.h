// FreePlayPanel: the free-play list as a panel over the entry screen, made hidden: a dim over the
// screen, a card with the title, the scrolling list of entries (icon, title, saved score) and a
// Close button; its own focus takes the keys while it is open (Escape or B closes it).
//
// Named elements, under the parent: "FreePlayPanel" with "Card/Title", "Card/List" (the scroll
// view; "Card/List/Content" holds the entries "Entry<i>", each with "Icon", "Title",
// "ScoreCaption" and "Score") and "Card/Close".
#pragma once

#include "scenes/EntrySceneBuilder.h"

namespace bopper {

class Button;
class FocusScope;
class FreePlayMenu;
class SceneObject;

struct FreePlayPanel {
    SceneObject* root = nullptr;
    FreePlayMenu* menu = nullptr;
    Button* close = nullptr;
    FocusScope* focus = nullptr;
};

FreePlayPanel BuildFreePlayPanel(SceneObject& parent, const EntrySceneContent& content);

}  // namespace bopper
