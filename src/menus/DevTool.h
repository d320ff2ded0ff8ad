// DevTool: the developer switches, and the hidden panel that sets them.
//
// The switches are static and kept in the stored settings across runs: reading one reads its key
// at that moment (absent: off); writing one stores it and saves at once. Only the panel writes them.
//
// The panel: pressing the hidden control five times opens it, on the pass-phrase panel until a
// phrase has been accepted (PassPhraseGuard: salted digests in the settings, a lockout after too
// many wrong ones), then on the switch panel, whose four toggles show the stored switches and
// store every change. An accepted phrase holds until the entry scene is loaded again.
//
// Set by the scene (before the component's object is first active): `_panel` (the panel itself,
// hidden until opened), `_panelPass` and `_panelDev` (its two pages, under `_panel`), `_passInput`,
// `_passMessage` (says why a phrase was not taken, and how long the lockout lasts; may be absent)
// and the four toggles. The scene binds the hidden control to OnDevToolClicked, the pass page's
// confirm button to OnLoginWithPass and the close button to OnCloseClicked.
// Subscribes (when created): the four toggles' changes.
// Per frame, only while locked out and showing: the countdown on `_passMessage`, once a second.
#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace bopper {

class SceneObject;
class Text;
class TextField;
class Toggle;

class DevTool : public Component {
public:
    // Presses of the hidden control that open the panel.
    static constexpr int ClicksToOpen = 5;

    SceneObject* _panel = nullptr;
    SceneObject* _panelPass = nullptr;
    SceneObject* _panelDev = nullptr;
    TextField* _passInput = nullptr;
    Text* _passMessage = nullptr;
    Toggle* _toggleAutoPlay = nullptr;
    Toggle* _toggleDebug = nullptr;
    Toggle* _toggleDisableAdsAndroid = nullptr;
    Toggle* _toggleOverloadFireBaseConfig = nullptr;

    // Every fifth press opens the panel (the count then starts again), with an empty pass field.
    void OnDevToolClicked();
    // The typed phrase, trimmed and lower-cased, unlocks the switch page when accepted; a wrong one
    // or a try during the lockout only says so on `_passMessage`.
    void OnLoginWithPass();
    // Hides the switch page and the panel; the accepted phrase still holds.
    void OnCloseClicked();

    int CountClick() const { return _countClick; }
    bool IsUnlocked() const { return _isUnlocked; }

    // "IS_AUTO_PLAY", floating-point 1.0 or 0.0: the player's arrows play themselves.
    static bool IsAutoPlay();
    static void SetIsAutoPlay(bool on);
    // For this run only, whatever is stored (a simulation says exactly how it plays); nothing
    // is written. Empty goes back to the stored switch.
    static void OverrideAutoPlayForThisRun(std::optional<bool> on);
    // "IS_DEBUG", floating-point 1.0 or 0.0: no interstitials; retries and unlocks need no video.
    static bool IsDebug();
    static void SetIsDebug(bool on);
    // "IS_DISABLE_ADS_ANDROID", integer 1 or 0: read only by the developer panel.
    static bool IsDisableAdsAndroid();
    static void SetIsDisableAdsAndroid(bool on);
    // "IsOverloadFireBaseConfig", integer 1 or 0: list the built-in songs and weeks as they
    // are, whatever the remote configuration says.
    static bool IsOverloadFireBaseConfig();
    static void SetIsOverloadFireBaseConfig(bool on);

    // Always off; there is no way to set it.
    static constexpr bool IsSkipAds() { return false; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnAutoPlayChanged(bool on);
    void OnDebugChanged(bool on);
    void OnDisableAdsAndroidChanged(bool on);
    void OnOverloadFireBaseConfigChanged(bool on);
    void ShowStoredSwitches();
    void ShowLockout(int secondsLeft);
    void SetMessage(const char* message);

    int _countClick = 0;
    bool _isUnlocked = false;
    // The countdown last written, so the text changes once a second and not every frame.
    int _shownSecondsLeft = -1;
};

}  // namespace bopper
