// SettingsScreen: the settings laid out in the reference canvas (keys on the left, sound and
// screen on the right), wired to their SettingsMenu.
#include "scenes/SettingsScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/PlayOptionsMenu.h"
#include "menus/SettingsMenu.h"
#include "menus/TimingMenu.h"
#include "scenes/PanelParts.h"
#include "scenes/PlayOptionsScreen.h"
#include "scenes/TimingScreen.h"

#include <string>

namespace bopper {
namespace {

// Builds a hidden tree of labels, buttons and toggles, and stores pointers to the ones that change
// or are pressed in the fields of a SettingsMenu component. Only layout and wiring happen here: no
// click handler is attached, so the behaviour comes from the menu working through those pointers.
// Positions are fractions of the parent, with y growing upwards, and sizes are in canvas units.
// The result carries the root, the menu and the focus; nothing shows until the root is activated.
constexpr Color kScreen{0.11f, 0.08f, 0.2f, 1.0f};
// Indexed by lane, so it needs an entry for each of the KeyBindings::kLaneCount lanes.
constexpr const char* kLaneNames[] = {"1 Left", "2 Down", "3 Up", "4 Right"};
constexpr const char* kBusNames[] = {"Music", "Voice", "Effects"};  // in AudioBus order

}  // namespace

SettingsScreen BuildSettingsScreen(SceneObject& parent) {
    SettingsScreen screen;
    SceneObject& root = PanelParts::Child(parent, "Settings");
    // Hidden before anything is added: the menu binds its buttons when first shown.
    root.SetActive(false);
    screen.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = kScreen;
    screen.focus = &PanelParts::Focus(root, root);
    auto& menu = root.AddComponent<SettingsMenu>();
    screen.menu = &menu;

    PanelParts::Label(root, "Title", {0.5f, 0.93f}, {800.0f, 90.0f}, "Settings", 64);

    // The lane keys, one row per lane: its name, its two keys, the controller's two buttons.
    PanelParts::Label(root, "KeysCaption", {0.25f, 0.83f}, {900.0f, 60.0f}, "Lane keys", 44);
    PanelParts::Label(root, "Key1Caption", {0.2f, 0.76f}, {240.0f, 50.0f}, "Key 1", 30);
    PanelParts::Label(root, "Key2Caption", {0.335f, 0.76f}, {240.0f, 50.0f}, "Key 2", 30);
    PanelParts::Label(root, "PadCaption", {0.465f, 0.76f}, {240.0f, 50.0f}, "Controller", 30);
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        const std::string n = std::to_string(lane + 1);
        const float y = 0.67f - 0.1f * static_cast<float>(lane);
        PanelParts::Label(root, "LaneName" + n, {0.08f, y}, {200.0f, 70.0f}, kLaneNames[lane], 34);
        SettingsMenu::LaneRow& row = menu.lanes[lane];
        for (int slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
            Button& key = PanelParts::MakeButton(root, "Lane" + n + (slot == 0 ? "Primary" : "Secondary"),
                                                 {slot == 0 ? 0.2f : 0.335f, y}, {240.0f, 80.0f}, "");
            if (Text* caption = key.GetSceneObject().GetComponent<Text>()) caption->fontSize = 30;
            row.keys[slot] = &key;
        }
        row.pad = &PanelParts::Label(root, "Lane" + n + "Pad", {0.465f, y}, {240.0f, 70.0f}, "", 26);
    }
    menu.reset = &PanelParts::MakeButton(root, "ResetKeys", {0.2f, 0.26f}, {300.0f, 80.0f}, "Reset keys");
    menu.message = &PanelParts::Label(root, "Message", {0.27f, 0.16f}, {960.0f, 70.0f}, "", 34,
                                      PanelParts::FocusRing);

    // The sound and the screen.
    PanelParts::Label(root, "SoundCaption", {0.76f, 0.83f}, {700.0f, 60.0f}, "Sound", 44);
    for (int bus = 0; bus < kAudioBusCount; ++bus) {
        const std::string name = kBusNames[bus];
        const float y = 0.74f - 0.095f * static_cast<float>(bus);
        PanelParts::Label(root, name + "Name", {0.63f, y}, {220.0f, 70.0f}, name, 36);
        SettingsMenu::VolumeRow& row = menu.volumes[static_cast<std::size_t>(bus)];
        row.down = &PanelParts::MakeButton(root, name + "Down", {0.72f, y}, {100.0f, 80.0f}, "-");
        row.value = &PanelParts::Label(root, name + "Value", {0.79f, y}, {160.0f, 70.0f}, "", 36);
        row.up = &PanelParts::MakeButton(root, name + "Up", {0.86f, y}, {100.0f, 80.0f}, "+");
    }
    menu.fullscreen = &PanelParts::MakeToggle(root, "Fullscreen", {0.755f, 0.45f}, "Fullscreen");
    menu.vibration = &PanelParts::MakeToggle(root, "Vibration", {0.755f, 0.345f}, "Vibration");
    PanelParts::Label(root, "BufferCaption", {0.755f, 0.255f}, {760.0f, 60.0f}, "Audio buffer (next launch)", 34);
    for (std::size_t i = 0; i < SettingsMenu::kBufferChoices.size(); ++i) {
        const std::string frames = std::to_string(SettingsMenu::kBufferChoices[i]);
        menu.bufferButtons[i] = &PanelParts::MakeButton(
            root, "Buffer" + frames, {0.62f + 0.09f * static_cast<float>(i), 0.175f}, {160.0f, 80.0f}, frames);
    }

    menu.personalisedAds = &PanelParts::MakeToggle(root, "PersonalisedAds", {0.215f, 0.065f}, "Personalised ads");
    menu.back = &PanelParts::MakeButton(root, "Back", {0.5f, 0.065f}, {300.0f, 90.0f}, "Back");
    screen.focus->cancelButton = menu.back;
    screen.focus->firstSelected = menu.lanes[0].keys[0];

    // The timing (the offsets and their calibration) and the play options: pages of their own over
    // this screen, made after every control of it so that they cover them all. Their buttons stand
    // right of Back at fixed distances, so the arrow right from Back reaches them on any width.
    Button& timingButton = PanelParts::MakeButton(root, "Timing", {0.5f, 0.065f}, {270.0f, 90.0f}, "Timing");
    timingButton.GetSceneObject().GetComponent<RectTransform>()->anchoredPosition = {300.0f, 0.0f};
    Button& playOptions = PanelParts::MakeButton(root, "PlayOptionsButton", {0.5f, 0.065f}, {320.0f, 90.0f},
                                                 "Play options");
    playOptions.GetSceneObject().GetComponent<RectTransform>()->anchoredPosition = {615.0f, 0.0f};
    screen.playOptions = BuildPlayOptionsScreen(root);
    playOptions.onClick.Add(screen.playOptions.menu->Listener<&PlayOptionsMenu::Open>());
    screen.timing = BuildTimingScreen(parent);
    timingButton.onClick.Add(screen.timing.menu->Listener<&TimingMenu::Open>());

    // While a key is awaited this focus, with nothing to select, takes every key.
    SceneObject& capture = PanelParts::Child(root, "Capture");
    capture.SetActive(false);
    PanelParts::Cover(capture);
    capture.AddComponent<FocusScope>();
    menu.capture = &capture;
    return screen;
}

}  // namespace bopper
