// EntryScene: the controller of the "Entry" scene, which holds every menu. It switches between
// the menu screens (groups of scene objects, shown and hidden as a whole), picks the first screen
// (the loading screen, the tutorial on the very first launch, or the screen that built the last
// session), owns the option panel with the vibration switch, opens the rating prompt after enough
// finished songs, and offers the play commands with which the menus fill the session and load a
// match scene ("GamePlay", or "Creative" for a creative-mode session).
//
// Holds (set by the scene): the menu screens (MenuScreens, one screen per ScreenType), the click sound, the rating prompt, the vibration
// switch (its button, label and the picture of each state), the option panel and the back button;
// `startUpSequence`, run when the scene first starts in the process, which must end by calling
// ShowFirstScreen (none: ShowFirstScreen at once).
// Stored: "isFirstLaunch" (integer), 1 once the tutorial has been started; "entry.lastScreen"
// (integer ScreenType), the screen of the last session a play command built, which the first
// screen of a later process shows (a value naming no menu screen reads as Entry, with a warning).
// Back keys (Escape, a controller's B) reach the menu screen shown through the screen framework,
// which presses that screen's Back; a panel open over a screen (the option panel, a prompt) takes
// them itself through its focus; the Entry and Loading screens take none.
// Publishes: the log line "Click Tap To Play"; a medium haptic pulse when vibration is turned on.
#pragma once

#include "engine/core/Component.h"
#include "menus/ScreenType.h"
#include "menus/SongSelectionMode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bopper {

class AdsConsent;
class AudioSource;
class Button;
class MenuScreens;
class Image;
class Rating;
class SceneObject;
class SessionData;
class Sprite;
class Text;
class ThemeModel;

class EntryScene : public Component {
public:
    // The controller of the loaded entry scene; null when none is loaded.
    static EntryScene* Instance() { return _instance; }

    // The screen table: each screen with its group of objects. Absent: no screen shows.
    MenuScreens* screens = nullptr;
    // May be absent, or without a clip: presses are then silent.
    AudioSource* clickSound = nullptr;
    Rating* _rating = nullptr;
    // The personalised-ads question, opened with the first menu screen until it is answered.
    AdsConsent* _adsConsent = nullptr;
    Text* vibrateStatusTxt = nullptr;
    // The switch's picture for each state; absent ones leave the switch's colour to show the state.
    const Sprite* vibrateOn = nullptr;
    const Sprite* vibrateOff = nullptr;
    Button* btnToggleVibrate = nullptr;
    SceneObject* optionVibrationGoj = nullptr;
    // A back button shared by the menu screens, shown with them; may be absent (each screen has its own).
    SceneObject* btnBack = nullptr;
    std::function<void(EntryScene&)> startUpSequence;

    ScreenType currentScreenType() const { return _currentScreenType; }
    // The rating prompt or the personalised-ads question is open: what would show beside the
    // screen (the results card) waits for it to close.
    bool PromptOpen() const;
    // "isFirstLaunch" is 1.
    static bool isFirstLaunch();
    // "entry.lastScreen" as a menu screen (never Loading); Entry when absent or bad.
    static ScreenType StoredLastScreen();
    // GlobalData.IsVibration; off without a GlobalDataManager.
    static bool VibrateStatus();

    // Button handlers; all but OnClickToggleVibrate first play the click sound.
    void OnClickTapToPLay();
    void OnBtnSelectionModeClicked();
    void OnBtnStoryModeClick();
    void OnBtnCreativeModeClicked();
    void OnClickBtnBack();
    void OnBtnOptionClick();
    void OnClickToggleVibrate();
    void OnClickRateUs();
    void OnClickShareApp();

    void ShowScreen(ScreenType type);
    void ShowFirstScreen();
    void PlayFirstLauch();

    // Play commands, for the menus: each clears the session, sets its screen, title and
    // difficulty, queues the songs and loads the match scene. The first also takes a practice
    // rate, kept within 0.5 to 1.5 (a rate outside, or not a number, is refused with a warning
    // and 1 is played).
    void ClickPlaySong(const std::string& title, const std::string& song, SongSelectionMode songSelectionMode,
                       ScreenType screenType, float practiceRate = 1.0f);
    void ClickPlaySong(const std::string& title, const std::vector<std::string>& songList,
                       SongSelectionMode songSelectionMode);
    void ClickPlaySong(const std::string& title, const std::string& song, SongSelectionMode songSelectionMode,
                       ScreenType screenType, std::shared_ptr<const ThemeModel> themeModel);

    void ToggleVibrationState();
    void SetupVibrationView();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlayClick();
    // The session of the GlobalDataManager, cleared, with its screen, title and difficulty set;
    // null (with an error) without one.
    SessionData* NewSession(ScreenType mode, const std::string& title, SongSelectionMode songMode);
    void CheckRating();

    static EntryScene* _instance;
    ScreenType _currentScreenType = ScreenType::Entry;
};

}  // namespace bopper
