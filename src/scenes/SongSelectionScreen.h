// SongSelectionScreen: the song-selection screen of the entry scene, built under the safe area —
// its title, the scrolling list of song cards behind a mask, the screen's own back button and the
// frame that shows the keyboard focus, the difficulty dialog (hidden: nothing opens it) — and its
// two background layers, built under the canvas's background so that they cover the whole screen.
//
// Named elements, under "Canvas/SafeArea/SongSelectionMode": "Title", "Back", "Empty" (shown when
// no song is listed), "List" (the view) with "List/Content" holding one card per song, each named
// "Element | <title>" with "Icon", "Title", "Week", "Best", "Score" (the session total), "SelectMode" ("Prev", "Mode",
// "Next"), "Unavailable", "Play" and "PlayAds" (with its "Ad" mark); "Focus" (the focus frame);
// "ModeDialog" ("Easy", "Normal", "Hard", "Close"). Under "Canvas/Background": "SongSelection"
// with "Layer1" and "Layer2".
#pragma once

#include "engine/assets/AssetStore.h"

namespace bopper {

class Button;
class EntryScene;
class FocusScope;
class SceneObject;
class SongSelectionMenu;

struct SongSelectionScreen {
    // Both make up the screen's group: shown and hidden together.
    SceneObject* screen = nullptr;
    SceneObject* background = nullptr;
    SongSelectionMenu* menu = nullptr;
    FocusScope* focus = nullptr;
    Button* back = nullptr;
};

// `store` holds the icons and must outlive the scene. Both objects are made hidden.
SongSelectionScreen BuildSongSelectionScreen(SceneObject& safeArea, SceneObject& background, EntryScene& entry,
                                             const AssetStore& store);

}  // namespace bopper
