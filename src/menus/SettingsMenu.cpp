// SettingsMenu: the settings screen's values, each stored when changed, and the lane-key capture.
#include "menus/SettingsMenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/AdsConsent.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"
#include "stage/VolumeSettings.h"

#include <cmath>
#include <utility>

namespace bopper {
namespace {

// Binds the settings panel's widgets to setters that write a value to its store, apply it where
// the running game can take it, and then call Refresh. Refresh rereads the stores and redraws
// every row, so the widgets hold no state of their own. A key capture is a small state machine in
// _lane, _slot and _captureEnding: StartCapture sets the awaited slot, OnKey or OnControllerButton
// hands the press to TakeKey, and EndCapture only marks the end. Update then clears the capture in
// the frame's update, or CancelCapture drops it at once.
constexpr std::string_view kOwner = "SettingsMenu";
constexpr Color kChosen{0.3f, 0.62f, 0.42f, 1.0f};
constexpr Color kUnchosen{0.42f, 0.3f, 0.78f, 1.0f};
constexpr std::array<AudioBus, kAudioBusCount> kBuses{AudioBus::Music, AudioBus::Voice, AudioBus::Effects};

void SetCaption(Button* button, std::string_view caption) {
    // The caption is the Text on the button's own object; a missing button or Text leaves nothing
    // to write, so callers need not check their optional widgets.
    if (!button) return;
    if (Text* text = button->GetSceneObject().GetComponent<Text>()) text->text = caption;
}

// Lanes count from 0 in the code and from 1 on the screen: lane 0 reads "lane 1".
std::string LaneName(int lane) { return "lane " + std::to_string(lane + 1); }

}  // namespace

// Only a stored 1 reads as on; with no stored value the default of 0 gives windowed.
bool SettingsMenu::StoredFullscreen() { return StoredSettings::GetInt(kOwner, StoredKeys::fullscreen, 0) == 1; }

void SettingsMenu::Awake() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&SettingsMenu::OnKey>());
    input.onControllerButton.Add(Listener<&SettingsMenu::OnControllerButton>());
    _bindings.Load(StoredSettings::Get());
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        for (int slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
            Button* button = lanes[lane].keys[slot];
            if (!button) continue;
            // The lambda takes lane and slot by value, because the loop variables are gone when
            // the click comes.
            button->onClick.Add(Delegate<void()>::FromCallable(
                this, &lanes[lane].keys[slot], [this, lane, slot] { StartCapture(lane, slot); }, Token()));
        }
    }
    for (std::size_t i = 0; i < kBuses.size(); ++i) {
        const AudioBus bus = kBuses[i];
        // Rows are found by the bus's enum value, not by its place in kBuses; Refresh uses the
        // same index, so each label stays with its own pair of buttons.
        VolumeRow& row = volumes[static_cast<std::size_t>(bus)];
        if (row.down)
            row.down->onClick.Add(
                Delegate<void()>::FromCallable(this, &row.down, [this, bus] { StepVolume(bus, -1); }, Token()));
        if (row.up)
            row.up->onClick.Add(Delegate<void()>::FromCallable(this, &row.up, [this, bus] { StepVolume(bus, 1); }, Token()));
    }
    for (std::size_t i = 0; i < bufferButtons.size(); ++i) {
        if (!bufferButtons[i]) continue;
        // bufferButtons and kBufferChoices share one index, so button i stands for choice i here
        // and when Refresh colours it.
        const int frames = kBufferChoices[i];
        bufferButtons[i]->onClick.Add(Delegate<void()>::FromCallable(
            this, &bufferButtons[i], [this, frames] { ChooseBufferFrames(frames); }, Token()));
    }
    if (fullscreen) fullscreen->onValueChanged.Add(Listener<&SettingsMenu::OnFullscreenChanged>());
    if (vibration) vibration->onValueChanged.Add(Listener<&SettingsMenu::OnVibrationChanged>());
    if (personalisedAds) personalisedAds->onValueChanged.Add(Listener<&SettingsMenu::OnPersonalisedAdsChanged>());
    if (reset) reset->onClick.Add(Listener<&SettingsMenu::OnClickReset>());
    if (back) back->onClick.Add(Listener<&SettingsMenu::Close>());
}

void SettingsMenu::OnDestroy() {
    InputSystem& input = GetEngine().GetInput();
    // The input system is the engine's, not the panel's, so these listeners must be taken off by
    // hand; they have to match the pair added in Awake.
    input.onKey.Remove(Listener<&SettingsMenu::OnKey>());
    input.onControllerButton.Remove(Listener<&SettingsMenu::OnControllerButton>());
}

void SettingsMenu::Open() {
    GetSceneObject().SetActive(true);
    // Another run, or the match, may have changed them since.
    _bindings.Load(StoredSettings::Get());
    CancelCapture();
    // Cleared after CancelCapture, which may just have written "Key unchanged".
    ShowMessage("");
    Refresh();
}

void SettingsMenu::Close() {
    CancelCapture();
    // CancelCapture returns early when no capture is on, so the flag and the capture object are
    // put to rest here whatever the state was.
    _captureEnding = false;
    if (capture) capture->SetActive(false);
    GetSceneObject().SetActive(false);
}

bool SettingsMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void SettingsMenu::StartCapture(int lane, int slot) {
    // Both numbers index lanes and its keys below, so anything out of range is dropped before it
    // is kept.
    if (lane < 0 || lane >= KeyBindings::kLaneCount || slot < 0 || slot >= KeyBindings::kSlotCount) return;
    _lane = lane;
    _slot = slot;
    // A capture may start while the last one still waits for Update; with the flag left set,
    // Update would end the new one at once.
    _captureEnding = false;
    if (capture) capture->SetActive(true);
    // Puts the key name back on a slot whose capture this one replaces. It skips the slot now
    // awaited, which gets its prompt on the next line.
    Refresh();
    SetCaption(lanes[lane].keys[slot], "Press a key…");
    ShowMessage("Press a key for " + LaneName(lane) + " (Esc: cancel)");
}

void SettingsMenu::CancelCapture() {
    if (!IsCapturing()) return;
    // Must come before Refresh, which leaves the awaited slot's caption alone and would keep the
    // prompt on the button.
    _lane = -1;
    if (capture) capture->SetActive(false);
    _captureEnding = false;
    ShowMessage("Key unchanged");
    Refresh();
}

void SettingsMenu::OnKey(const KeyEvent& event) {
    // Releases and repeats are ignored, so a key still held from before the capture cannot bind
    // itself by repeating. Once a key is taken, _captureEnding shuts out a second one in the same
    // frame.
    if (!IsCapturing() || _captureEnding || !event.down || event.repeat) return;
    TakeKey(event.key);
}

void SettingsMenu::OnControllerButton(const ControllerButtonEvent& event) {
    if (!IsCapturing() || _captureEnding || !event.down) return;
    // Passed on as Escape so that cancelling has one path, through TakeKey. Other buttons are
    // ignored and the capture goes on waiting.
    if (event.button == ControllerButton::B || event.button == ControllerButton::Back) TakeKey(Key::Escape);
}

void SettingsMenu::TakeKey(Key key) {
    const int lane = _lane, slot = _slot;
    if (KeyBindings::IsPauseKey(key)) {
        EndCapture("Key unchanged");
        return;
    }
    const std::string name(KeyName(key));
    for (int l = 0; l < KeyBindings::kLaneCount; ++l) {
        for (int s = 0; s < KeyBindings::kSlotCount; ++s) {
            if ((l != lane || s != slot) && _bindings.KeyAt(l, s) == key) {
                // Refused, but the key is still wanted: another may be pressed, or Escape gives up.
                ShowMessage(name + " is already " + LaneName(l));
                return;
            }
        }
    }
    if (!_bindings.Bind(lane, slot, key)) {
        ShowMessage(name + " cannot press a lane");
        return;
    }
    Log::Info("[SettingsMenu] | " + LaneName(lane) + " key " + std::to_string(slot + 1) + " is now " + name);
    EndCapture("Lane " + std::to_string(lane + 1) + ": " + name);
}

void SettingsMenu::EndCapture(std::string text) {
    // _lane stays set, so IsCapturing remains true and the capture object stays active until
    // Update; the key being handled still meets an open capture in later listeners.
    _captureEnding = true;
    ShowMessage(std::move(text));
}

void SettingsMenu::Update() {
    if (!_captureEnding) return;
    _captureEnding = false;
    // Reset before Refresh, so that the slot counts as an ordinary one again and its prompt gives
    // way to the key's name.
    _lane = -1;
    if (capture) capture->SetActive(false);
    Refresh();
}

void SettingsMenu::OnClickReset() {
    // Ends a waiting capture first; its own message is then replaced by "Keys reset".
    CancelCapture();
    _bindings.ResetToDefaults();
    ShowMessage("Keys reset");
    Refresh();
}

void SettingsMenu::StepVolume(AudioBus bus, int steps) {
    // Starts from the stored value, so an off-grid volume lands on a tenth at the first step: 0.37
    // one step up gives 3.7 + 1 = 4.7, rounded to 5, so 0.5.
    const float now = VolumeSettings::Stored(bus);
    // Whole tenths, so ten steps always reach either end.
    const float next = std::round(now * kVolumeSteps + static_cast<float>(steps)) / kVolumeSteps;
    // At full volume a step up asks for 1.1. The audio system therefore gets the value Store
    // returns, not the one asked for.
    const float stored = VolumeSettings::Store(bus, next);
    GetEngine().GetAudio().SetBusVolume(bus, stored);
    Refresh();
}

void SettingsMenu::SetFullscreen(bool on) {
    // Stored before Refresh, which sets the toggle from the stored value.
    StoredSettings::SetInt(StoredKeys::fullscreen, on ? 1 : 0);
    GetEngine().GetApplication().SetFullscreen(on);
    Refresh();
}

void SettingsMenu::SetVibration(bool on) {
    GlobalDataManager* data = GlobalDataManager::Instance();
    // ToggleVibrationState takes no target value, so it may only be called when the state differs
    // from `on`; without this test, asking for the present state would flip it.
    if (!data || data->GlobalData().IsVibration() == on) return;
    // Through the entry scene, so the option panel's switch shows it too (and pulses when on).
    if (EntryScene* entry = EntryScene::Instance())
        entry->ToggleVibrationState();
    else
        data->GlobalData().SetIsVibration(on);
    Refresh();
}

void SettingsMenu::SetPersonalisedAds(bool on) {
    AdsConsent::Store(GetEngine(), on);
    Refresh();
}

void SettingsMenu::ChooseBufferFrames(int frames) {
    StoredSettings::SetInt(SdlAudioDevice::kBufferFramesKey, SdlAudioDevice::CheckedBufferFrames(frames));
    // The running sound device is left as it is; only the stored number changes.
    ShowMessage("Buffer " + std::to_string(frames) + ": at next launch");
    Refresh();
}

void SettingsMenu::ShowMessage(std::string text) {
    if (message) message->text = std::move(text);
}

void SettingsMenu::Refresh() {
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        LaneRow& row = lanes[lane];
        for (int slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
            // The awaited slot keeps its "Press a key…" prompt while the other captions are
            // rewritten.
            if (IsCapturing() && !_captureEnding && lane == _lane && slot == _slot) continue;
            SetCaption(row.keys[slot], KeyName(_bindings.KeyAt(lane, slot)));
        }
        if (row.pad)
            row.pad->text = std::string(ControllerButtonName(_bindings.ButtonAt(lane, 0))) + " / " +
                            std::string(ControllerButtonName(_bindings.ButtonAt(lane, 1)));
    }
    for (AudioBus bus : kBuses) {
        Text* value = volumes[static_cast<std::size_t>(bus)].value;
        // Rounded, not cut: a stored 0.296 shows 30%, and a product a hair below a whole number
        // does not lose a percent.
        if (value) value->text = std::to_string(static_cast<int>(std::lround(VolumeSettings::Stored(bus) * 100.0f))) + "%";
    }
    // The toggles are set without notifying because their listeners call setters that end in
    // Refresh; a notification here would store again and come back round.
    if (fullscreen) fullscreen->SetIsOnWithoutNotify(StoredFullscreen());
    if (vibration) vibration->SetIsOnWithoutNotify(EntryScene::VibrateStatus());
    // Not answered yet reads as no, as the network takes it.
    if (personalisedAds) personalisedAds->SetIsOnWithoutNotify(AdsConsent::Answer().value_or(false));
    const Settings* settings = StoredSettings::Get();
    // A frame count that matches none of the choices leaves every button in the unchosen colour.
    const int frames = settings ? SdlAudioDevice::BufferFramesSetting(*settings) : SdlAudioDevice::kDefaultBufferFrames;
    for (std::size_t i = 0; i < bufferButtons.size(); ++i) {
        if (!bufferButtons[i]) continue;
        if (Image* face = bufferButtons[i]->GetSceneObject().GetComponent<Image>())
            face->color = kBufferChoices[i] == frames ? kChosen : kUnchosen;
    }
}

}  // namespace bopper
