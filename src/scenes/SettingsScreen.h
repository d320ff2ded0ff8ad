// SettingsScreen: the settings screen's objects, made hidden over the menus for the option
// panel's "Settings" button to open: the lane keys (two per lane, and the controller's buttons
// shown beside them) with a reset, the three volumes, the fullscreen and vibration switches, the
// sound card's buffer size, the personalised-ads switch, a message line, the way to the Timing page
// and a way back, with its own keyboard focus (Escape
// or B is the back button).
//
// Named elements, under the screen ("Settings"): "Title"; for lanes 1 to 4 "LaneName<N>",
// "Lane<N>Primary", "Lane<N>Secondary" (buttons) and "Lane<N>Pad" (a label); "ResetKeys";
// "Message"; for Music, Voice and Effects "<Bus>Name", "<Bus>Down", "<Bus>Value", "<Bus>Up";
// "Fullscreen" and "Vibration" (toggles); "BufferCaption" and "Buffer256", "Buffer512",
// "Buffer1024", "Buffer2048"; "PersonalisedAds" (a toggle); "Back"; "Capture" (the focus held while a key is awaited);
// "PlayOptionsButton", which opens the play options page ("PlayOptions", see PlayOptionsScreen), and
// "Timing", which opens the Timing page (TimingScreen, made beside the screen, over it).
#pragma once

#include "scenes/PlayOptionsScreen.h"
#include "scenes/TimingScreen.h"

namespace bopper {

class FocusScope;
class SceneObject;
class SettingsMenu;

struct SettingsScreen {
    SceneObject* root = nullptr;
    SettingsMenu* menu = nullptr;
    FocusScope* focus = nullptr;
    PlayOptionsScreen playOptions;
    TimingScreen timing;
};

// Builds the screen under `parent` (the safe area), covering it.
SettingsScreen BuildSettingsScreen(SceneObject& parent);

}  // namespace bopper
