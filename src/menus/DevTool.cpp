// The developer switches on the stored settings (two stored as floats, two as integers), and the
// hidden panel that shows and sets them behind a pass phrase.
#include "menus/DevTool.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "menus/PassPhraseGuard.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"

#include <string>
#include <string_view>

namespace bopper {
namespace {

// Reads and writes the developer switches in the stored settings, and runs the panel that edits
// them. Repeated presses open the panel on its pass page; an accepted phrase swaps in the switch
// page, where each toggle change is saved at once. The message label doubles as a lockout
// countdown, and _shownSecondsLeft ties the two together: it holds the number on display, or -1
// when the text is something else.
constexpr std::string_view kOwner = "DevTool";

// On only when exactly 1.0 is stored; another number reads off and is reported.
bool ReadFloatSwitch(std::string_view key) {
    float value = StoredSettings::GetFloat(kOwner, key, 0.0f);
    if (value != 0.0f && value != 1.0f) StoredSettings::ReportBadValue(kOwner, key, "is neither 1.0 nor 0.0; the switch reads off");
    return value == 1.0f;
}

// The integer form of the same rule: a stored 2 is reported and reads off.
bool ReadIntSwitch(std::string_view key) {
    int value = StoredSettings::GetInt(kOwner, key, 0);
    if (value != 0 && value != 1) StoredSettings::ReportBadValue(kOwner, key, "is neither 1 nor 0; the switch reads off");
    return value == 1;
}

// Saves with every write, so a change does not wait for some later save.
void WriteFloatSwitch(std::string_view key, bool on) {
    StoredSettings::SetFloat(key, on ? 1.0f : 0.0f);
    StoredSettings::Save();
}

void WriteIntSwitch(std::string_view key, bool on) {
    StoredSettings::SetInt(key, on ? 1 : 0);
    StoredSettings::Save();
}

// Three states: empty leaves the stored switch in charge, while true or false replaces it until
// cleared or the process ends.
std::optional<bool> gAutoPlayThisRun;

void Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The plain setter's notification would run the toggle's listener and write the value just read
// back to the settings.
void ShowQuietly(Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// The override is tested for presence, not for its value, so an override of false beats a stored
// 1.0.
bool DevTool::IsAutoPlay() { return gAutoPlayThisRun ? *gAutoPlayThisRun : ReadFloatSwitch(StoredKeys::IS_AUTO_PLAY); }
void DevTool::OverrideAutoPlayForThisRun(std::optional<bool> on) { gAutoPlayThisRun = on; }
void DevTool::SetIsAutoPlay(bool on) { WriteFloatSwitch(StoredKeys::IS_AUTO_PLAY, on); }

bool DevTool::IsDebug() { return ReadFloatSwitch(StoredKeys::IS_DEBUG); }
void DevTool::SetIsDebug(bool on) { WriteFloatSwitch(StoredKeys::IS_DEBUG, on); }

bool DevTool::IsDisableAdsAndroid() { return ReadIntSwitch(StoredKeys::IS_DISABLE_ADS_ANDROID); }
void DevTool::SetIsDisableAdsAndroid(bool on) { WriteIntSwitch(StoredKeys::IS_DISABLE_ADS_ANDROID, on); }

bool DevTool::IsOverloadFireBaseConfig() { return ReadIntSwitch(StoredKeys::IsOverloadFireBaseConfig); }
void DevTool::SetIsOverloadFireBaseConfig(bool on) { WriteIntSwitch(StoredKeys::IsOverloadFireBaseConfig, on); }

void DevTool::Awake() {
    if (_toggleAutoPlay) _toggleAutoPlay->onValueChanged.Add(Listener<&DevTool::OnAutoPlayChanged>());
    if (_toggleDebug) _toggleDebug->onValueChanged.Add(Listener<&DevTool::OnDebugChanged>());
    if (_toggleDisableAdsAndroid)
        _toggleDisableAdsAndroid->onValueChanged.Add(Listener<&DevTool::OnDisableAdsAndroidChanged>());
    if (_toggleOverloadFireBaseConfig)
        _toggleOverloadFireBaseConfig->onValueChanged.Add(Listener<&DevTool::OnOverloadFireBaseConfigChanged>());
}

// Each toggle stores its switch through the switch's own setter.
void DevTool::OnAutoPlayChanged(bool on) { SetIsAutoPlay(on); }
void DevTool::OnDebugChanged(bool on) { SetIsDebug(on); }
void DevTool::OnDisableAdsAndroidChanged(bool on) { SetIsDisableAdsAndroid(on); }
void DevTool::OnOverloadFireBaseConfigChanged(bool on) { SetIsOverloadFireBaseConfig(on); }

void DevTool::OnDevToolClicked() {
    // Four presses only count. The fifth passes, and the count returns to 0 so that the next
    // opening takes five again.
    if (++_countClick < ClicksToOpen) return;
    _countClick = 0;
    if (_passInput) _passInput->SetTextWithoutNotify("");
    Show(_panel, true);
    // Exactly one of the two pages is visible, chosen by whether a phrase was accepted earlier.
    Show(_panelDev, _isUnlocked);
    Show(_panelPass, !_isUnlocked);
    if (_isUnlocked) return;
    const PassPhraseGuard* guard = PassPhraseGuard::Instance();
    // A lockout outlasts closing the panel, so reopening it during one picks up the countdown at
    // the seconds still left.
    if (guard && guard->IsLockedOut()) ShowLockout(guard->LockoutSecondsLeft());
    else SetMessage("");
    // Ready to type at once.
    if (_passInput) _passInput->Focus();
}

// The guard gives the verdict and keeps the count of wrong tries; this method only turns its
// answer into pages and messages.
void DevTool::OnLoginWithPass() {
    PassPhraseGuard* guard = PassPhraseGuard::Instance();
    if (!guard || !_passInput) return;
    switch (guard->Try(_passInput->Text())) {
        case PassPhraseGuard::Verdict::Accepted:
            _isUnlocked = true;
            Log::Info("[DevTool] | OnLoginWithPass | unlocked");
            SetMessage("");
            Show(_panelPass, false);
            Show(_panelDev, true);
            // Fills the toggles from the settings as the page first appears, before any of them
            // can be pressed there.
            ShowStoredSwitches();
            break;
        case PassPhraseGuard::Verdict::Refused:
            // The wrong try that uses up the last chance can itself start the lockout, so that is
            // asked before naming the tries left.
            if (guard->IsLockedOut()) ShowLockout(guard->LockoutSecondsLeft());
            else SetMessage(("Wrong pass phrase: " + std::to_string(guard->WrongTriesLeft()) + " tries left").c_str());
            break;
        case PassPhraseGuard::Verdict::LockedOut: ShowLockout(guard->LockoutSecondsLeft()); break;
        // An empty field leaves the message as it is, so a running countdown is not wiped.
        case PassPhraseGuard::Verdict::Empty: break;
    }
}

void DevTool::OnCloseClicked() {
    Show(_panelDev, false);
    Show(_panel, false);
}

// Rewrites the countdown only when the whole second changes: with 12 on display, nothing happens
// until the guard reports 11. At 0, or without a guard, the message is cleared, which also ends
// this polling.
void DevTool::Update() {
    if (_shownSecondsLeft < 0) return;
    if (_panel && !_panel->IsActiveInHierarchy()) return;
    const PassPhraseGuard* guard = PassPhraseGuard::Instance();
    const int left = guard ? guard->LockoutSecondsLeft() : 0;
    if (left == _shownSecondsLeft) return;
    if (left > 0) ShowLockout(left);
    else SetMessage("");
}

void DevTool::ShowStoredSwitches() {
    // The stored values, whatever this run plays with; showing them reports no change.
    ShowQuietly(_toggleAutoPlay, ReadFloatSwitch(StoredKeys::IS_AUTO_PLAY));
    ShowQuietly(_toggleDebug, IsDebug());
    ShowQuietly(_toggleDisableAdsAndroid, IsDisableAdsAndroid());
    ShowQuietly(_toggleOverloadFireBaseConfig, IsOverloadFireBaseConfig());
}

void DevTool::ShowLockout(int secondsLeft) {
    SetMessage(("Too many wrong tries: try again in " + std::to_string(secondsLeft) + " s").c_str());
    // Must follow SetMessage, which resets the field to -1; the other way round the countdown
    // would freeze at its first number.
    _shownSecondsLeft = secondsLeft;
}

void DevTool::SetMessage(const char* message) {
    _shownSecondsLeft = -1;
    if (_passMessage) _passMessage->text = message;
}

}  // namespace bopper
