// EntrySceneBuilder: the "Entry" scene, which holds every menu. Its builder makes the canvas and
// its safe area, the screens (each a group of objects with its own keyboard focus, shown and
// hidden by the screen framework through MenuScreens, under "EntryScene/MenuScreens"), the option
// panel with the vibration switch, the settings screen, the last session's results, the rating
// prompt and the developer panel, and the EntryScene controller that switches between them.
//
// Named elements, under "Canvas/SafeArea":
//   "Loading" (the start-up screen: "Loading/Title");
//   "Logo" (the developer panel's hidden control, on the Entry screen);
//   "Entry": "TapToPlay", "StoryMode", "SongSelection", "CreativeMode", "Option", "FreePlay",
//            "RateUs", "ShareApp", "Entry/OptionPanel" with "ToggleVibrate", "VibrateStatus",
//            "Settings", "Close", and "Entry/FreePlayPanel" (the free-play list, FreePlayPanel.h);
//   "StoryMode", "SongSelectionMode", "Creative": the menus' screens, each with "Title" and "Back",
//            its one back control (SongSelectionScreen.h, StoryModeScreen.h, CreativeScreen.h);
//   "ResultsPanel" (the last session's results, see
//   ResultsPanel.h), "Settings" (opened from the option panel, see SettingsScreen.h), "Rating"
//   (the prompt), "DevTool" (the panel).
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/resources/Resources.h"
#include "menus/ScreenType.h"

#include <optional>

namespace bopper {

class Scene;
class SceneManager;

// What the menus take from the run: the asset roots and the store holding the game's pictures
// (both must outlive every load of the scene), and a screen to open on in place of the first one
// (for a screenshot of it; the first-launch state is left as it is).
struct EntrySceneContent {
    const Resources& resources;
    AssetStore& store;
    std::optional<ScreenType> firstScreen = std::nullopt;
};

// Registers the builder under "Entry" and loads the game's pictures into the store.
void RegisterEntryScene(SceneManager& scenes, EntrySceneContent content);

// Builds the menus into `scene` now; the builder registered above calls it.
void BuildEntryScene(Scene& scene, const EntrySceneContent& content);

}  // namespace bopper
