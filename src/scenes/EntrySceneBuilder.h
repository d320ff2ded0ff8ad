// EntrySceneBuilder: the "Entry" scene, which holds every menu. Its builder makes the canvas and
// its safe area, the screens (each a group of objects with its own keyboard focus), the back
// button, the option panel with the vibration switch, the rating prompt and the developer panel,
// and the EntryScene controller that switches between them.
//
// Named elements, under "Canvas/SafeArea":
//   "Loading" (the start-up screen: "Loading/Title");
//   "Logo" (the developer panel's hidden control, on the Entry screen);
//   "Entry": "TapToPlay", "StoryMode", "SongSelection", "CreativeMode", "Option", "FreePlay",
//            "RateUs", "ShareApp", "Entry/OptionPanel" with "ToggleVibrate", "VibrateStatus", "Close",
//            and "Entry/FreePlayPanel" (the free-play list, FreePlayPanel.h);
//   "StoryMode", "SongSelectionMode", "Creative": the menus' screens, each with "Title" and "Back"
//            (the story and creative screens: StoryModeScreen.h, CreativeScreen.h);
//   "BtnBack" (shown on the three menu screens), "Rating" (the prompt), "DevTool" (the panel).
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/resources/Resources.h"

namespace bopper {

class Scene;
class SceneManager;

// What the menus take from the run: the asset roots and the store holding the game's pictures.
// Both must outlive every load of the scene.
struct EntrySceneContent {
    const Resources& resources;
    AssetStore& store;
};

// Registers the builder under "Entry" and loads the game's pictures into the store.
void RegisterEntryScene(SceneManager& scenes, EntrySceneContent content);

// Builds the menus into `scene` now; the builder registered above calls it.
void BuildEntryScene(Scene& scene, const EntrySceneContent& content);

}  // namespace bopper
