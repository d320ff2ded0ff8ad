// SettingsMenu: the controller of the settings screen, a full-screen panel over the entry screen
// opened from the option panel. Every change is stored the moment it is made: the lane keys
// (KeyBindings; the controller's buttons are shown, not changed here), the music, voice and
// effects volumes (VolumeSettings, steps of 10 %, heard at once), fullscreen (asked of the
// platform at once, and the way the next window opens), vibration (the option panel's switch)
// the sound card's buffer (read when the next run opens the sound card) and whether ads may be
// personalised (the answer to the first start's question, told to the ad network at once).
//
// Rebinding: a key's button shows "Press a key…" and the next key pressed takes that slot.
// Escape (or a controller's B or Back) leaves the slot as it was; a key another slot holds is
// refused with a message naming its lane ("F is already lane 2"), nothing is stored, and the key
// is still awaited (Escape then leaves the slot as it was, not the screen). While a
// key is awaited, `capture`'s focus scope takes the keys, so no key also moves or presses
// anything on the screen; the capture ends in the frame's update, after every listener has seen
// the key.
//
// Holds (set by the scene; the panel binds its buttons when first shown): the key buttons of each
// lane and slot and the label of each lane's controller buttons; the message label; for each bus
// (indexed by AudioBus) its value label and its down and up buttons; the fullscreen and vibration
// toggles; the buffer size buttons (one per kBufferChoices entry); the reset and back buttons;
// `capture`, a hidden object with a focus scope of its own.
// Stored: KeyBindings' "input.lane<N>.primary|secondary", StoredKeys' volumes and fullscreen,
// "IsVibration" (through the entry scene, so its switch shows the same), "audio.bufferFrames",
// "ads.consent" (through AdsConsent).
// Subscribes (when first shown, until destroyed): the input system's keys and controller buttons.
#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/core/Component.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyBindings.h"

#include <array>
#include <string>
#include <string_view>

namespace bopper {

class Button;
class SceneObject;
class Text;
class Toggle;

class SettingsMenu : public Component {
public:
    static constexpr std::array<int, 4> kBufferChoices{256, 512, 1024, 2048};
    static constexpr int kVolumeSteps = 10;

    struct LaneRow {
        std::array<Button*, KeyBindings::kSlotCount> keys{};
        Text* pad = nullptr;
    };
    struct VolumeRow {
        Text* value = nullptr;
        Button* down = nullptr;
        Button* up = nullptr;
    };

    std::array<LaneRow, KeyBindings::kLaneCount> lanes{};
    Text* message = nullptr;
    std::array<VolumeRow, kAudioBusCount> volumes{};
    Toggle* fullscreen = nullptr;
    Toggle* vibration = nullptr;
    Toggle* personalisedAds = nullptr;
    std::array<Button*, kBufferChoices.size()> bufferButtons{};
    Button* reset = nullptr;
    Button* back = nullptr;
    SceneObject* capture = nullptr;

    // Shows the panel with the stored values; Close hides it (ending any capture unchanged).
    void Open();
    void Close();
    bool IsOpen() const;

    // Waits for the key of lane `lane` (0 to 3), slot `slot` (0 primary, 1 secondary).
    void StartCapture(int lane, int slot);
    void CancelCapture();
    bool IsCapturing() const { return _lane >= 0; }

    // Every lane key back to its default, stored.
    void OnClickReset();
    // Moves a volume by `steps` tenths, clamped to 0 to 100 %; stored and heard at once.
    void StepVolume(AudioBus bus, int steps);
    void SetFullscreen(bool on);
    void SetVibration(bool on);
    void SetPersonalisedAds(bool on);
    // One of kBufferChoices; stored for the next launch.
    void ChooseBufferFrames(int frames);

    const KeyBindings& Bindings() const { return _bindings; }
    // The stored fullscreen switch ("video.fullscreen" is 1).
    static bool StoredFullscreen();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    // The awaited key arrived (or was cancelled): bound or refused, with its message.
    void TakeKey(Key key);
    void EndCapture(std::string text);
    void OnFullscreenChanged(bool on) { SetFullscreen(on); }
    void OnVibrationChanged(bool on) { SetVibration(on); }
    void OnPersonalisedAdsChanged(bool on) { SetPersonalisedAds(on); }
    void Refresh();
    void ShowMessage(std::string text);

    KeyBindings _bindings;
    int _lane = -1;
    int _slot = 0;
    // The capture ends in Update, once the key has reached every listener.
    bool _captureEnding = false;
};

}  // namespace bopper
