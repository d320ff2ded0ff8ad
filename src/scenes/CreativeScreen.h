// CreativeScreen: the creative screen of the entry scene, made hidden under the safe area: the
// opponent's card at the left and the player's at the right (as they stand in the match), each
// with the character's avatar, name and paging buttons; the stage, song and difficulty selectors
// between them; the play button, the line that says why a play was refused, and a way back.
//
// Named elements, under "Canvas/SafeArea/Creative": "Title", "Back", "Play", "Message",
// "Player1" and "Player2" (each "Caption", "Avatar", "Name", "Prev", "Next"), "Stage", "Song"
// and "SongMode" (each "Caption", "Prev", "Text", "Next").
#pragma once

#include "scenes/EntrySceneBuilder.h"

namespace bopper {

class Button;
class CreativeMenu;
class EntryScene;
class FocusScope;
class SceneObject;

struct CreativeScreen {
    SceneObject* screen = nullptr;
    CreativeMenu* menu = nullptr;
    FocusScope* focus = nullptr;
    Button* back = nullptr;
};

CreativeScreen BuildCreativeScreen(SceneObject& safe, EntryScene& entry, const EntrySceneContent& content);

}  // namespace bopper
