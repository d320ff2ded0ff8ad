// EntryScene: the screen flow of the menus, the first screen, the play commands and the option panel.
#include "menus/EntryScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Haptics.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/FirebaseConfig.h"
#include "menus/GlobalDataManager.h"
#include "menus/MenuScreens.h"
#include "menus/AdsConsent.h"
#include "menus/Rating.h"
#include "menus/SessionData.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"
#include "stage/VolumeSettings.h"

#include <utility>

namespace bopper {

namespace {
// Decides which menu screen is open and turns play commands into sessions. Start picks the way in:
// straight to a screen when the process has already been through the menus, otherwise the loading
// screen and an optional start-up sequence. Each play command goes through NewSession, which
// resets the shared SessionData, then adds its songs and loads the gameplay or creative scene. The
// session's mode survives in the GlobalDataManager, and ShowFirstScreen reads it to reopen the
// screen the player came from.
constexpr std::string_view kOwner = "EntryScene";
}  // namespace

EntryScene* EntryScene::_instance = nullptr;

// Reads the opposite way to its name: true once the tutorial has been started, false on a fresh
// install where the key is absent.
bool EntryScene::isFirstLaunch() { return StoredSettings::GetInt(kOwner, StoredKeys::isFirstLaunch, 0) == 1; }

bool EntryScene::VibrateStatus() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    return data && data->GlobalData().IsVibration();
}

void EntryScene::Awake() {
    _instance = this;
    // The menus' own sounds at the player's volumes from the first frame.
    VolumeSettings::Apply(GetEngine().GetAudio());
}

void EntryScene::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer scene that has already
    // registered itself is not lost.
    if (_instance == this) _instance = nullptr;
}

void EntryScene::OnEnable() {
    if (!optionVibrationGoj) return;
    // The option panel starts closed each time the scene object is enabled.
    optionVibrationGoj->SetActive(false);
    // The option panel keeps calling for attention with a gentle shake while it is open.
    GetEngine()
        .GetTweens()
        .ShakeScale(optionVibrationGoj->GetTransform(), 0.5f, 0.1f, 10, 90.0f, true)
        .SetLoops(Tween::kEndless, LoopType::Yoyo);
}

void EntryScene::OnDisable() {
    TweenManager& tweens = GetEngine().GetTweens();
    // The shake loops endlessly and would not finish by itself, so it is ended here along with the
    // other tweens.
    if (optionVibrationGoj) tweens.Kill(*optionVibrationGoj);
    tweens.KillAll();
}

ScreenType EntryScene::StoredLastScreen() {
    const int stored = StoredSettings::GetInt(kOwner, StoredKeys::lastScreen, static_cast<int>(ScreenType::Entry));
    // The stored number is checked before the cast, with Entry and Creative as the lowest and
    // highest accepted values. A screen added outside that range would be reported and read as
    // Entry.
    if (stored >= static_cast<int>(ScreenType::Entry) && stored <= static_cast<int>(ScreenType::Creative))
        return static_cast<ScreenType>(stored);
    StoredSettings::ReportBadValue(kOwner, StoredKeys::lastScreen, "names no menu screen; it reads as Entry");
    return ScreenType::Entry;
}

void EntryScene::Start() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    // Not the first load of this process, for example on return from a match: the loading screen
    // and the start-up sequence are skipped.
    if (data && !data->IsFirstLoadingGame()) {
        ShowFirstScreen();
        return;
    }
    if (data) {
        data->SetIsFirstLoadingGame(false);
        // A new process: once the tutorial has been played, the menus open where the last session
        // was built (a session of this process has already set its own).
        if (isFirstLaunch() && data->SessionData().Mode == ScreenType::Entry) data->SessionData().Mode = StoredLastScreen();
    }
    ShowScreen(ScreenType::Loading);
    // With a sequence set, Start opens nothing after the loading screen; moving on from there is
    // left to the sequence.
    if (startUpSequence)
        startUpSequence(*this);
    else
        ShowFirstScreen();
}

void EntryScene::PlayClick() {
    if (clickSound && clickSound->clip) clickSound->Play();
}

void EntryScene::OnClickTapToPLay() {
    PlayClick();
    Log::Info("Click Tap To Play");
    ShowScreen(ScreenType::SongSelectionMode);
}

void EntryScene::OnBtnSelectionModeClicked() {
    PlayClick();
    ShowScreen(ScreenType::SongSelectionMode);
}

void EntryScene::OnBtnStoryModeClick() {
    PlayClick();
    ShowScreen(ScreenType::StoryMode);
}

void EntryScene::OnBtnCreativeModeClicked() {
    PlayClick();
    ShowScreen(ScreenType::Creative);
}

void EntryScene::OnClickBtnBack() {
    PlayClick();
    ShowScreen(ScreenType::Entry);
}

void EntryScene::OnBtnOptionClick() {
    PlayClick();
    // The same button opens and closes the panel.
    if (optionVibrationGoj) optionVibrationGoj->SetActive(!optionVibrationGoj->IsActiveSelf());
}

void EntryScene::OnClickToggleVibrate() { ToggleVibrationState(); }

void EntryScene::OnClickRateUs() {
    PlayClick();
    // The store page fixed at build time; the application opens only http and https addresses.
    GetEngine().GetApplication().OpenURL(FirebaseConfig::DefaultAndroidUrl());
}

void EntryScene::OnClickShareApp() { PlayClick(); }

// The current type is recorded even without a screens object. The back button appears on the three
// mode screens only, and the rating prompt is considered on just two of them, not on Creative.
void EntryScene::ShowScreen(ScreenType type) {
    if (screens) screens->Show(type);
    _currentScreenType = type;
    if (btnBack)
        btnBack->SetActive(type == ScreenType::StoryMode || type == ScreenType::SongSelectionMode ||
                           type == ScreenType::Creative);
    if (type == ScreenType::StoryMode || type == ScreenType::SongSelectionMode) CheckRating();
}

bool EntryScene::PromptOpen() const {
    if (_rating && _rating->GetSceneObject().IsActiveInHierarchy()) return true;
    return _adsConsent && _adsConsent->IsOpen();
}

void EntryScene::CheckRating() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data || !data->FirebaseConfig().config.isRatingPopupActive) return;
    // Two completed songs are needed. The count returns to 0 before it is known whether the prompt
    // can open, so if it cannot, two more songs are needed before the next attempt.
    if (data->GlobalData().SongCompletedCountForShowRating() < 2) return;
    data->GlobalData().SetSongCompletedCountForShowRating(0);
    if (Rating::IsRatable() && _rating) _rating->Open();
}

void EntryScene::ShowFirstScreen() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    const ScreenType mode = data ? data->SessionData().Mode : ScreenType::Entry;
    // The tutorial starts only when the mode is Entry and the flag is unset; a session already
    // built in this process leads to its own screen.
    if (mode != ScreenType::Entry || isFirstLaunch()) {
        ShowScreen(mode);
        SetupVibrationView();
        // Asked once, on the first menu screen after the tutorial, over any other prompt.
        if (_adsConsent && !AdsConsent::Answer()) _adsConsent->Open();
        return;
    }
    PlayFirstLauch();
    // Stored as the tutorial starts, not when it ends, so quitting halfway does not bring it back
    // on the next run.
    StoredSettings::SetInt(StoredKeys::isFirstLaunch, 1);
    StoredSettings::Save();
}

void EntryScene::PlayFirstLauch() {
    // The mode given here is the screen the menus open on after the tutorial, in this case song
    // selection.
    SessionData* session = NewSession(ScreenType::SongSelectionMode, "TUTORIAL", SongSelectionMode::easy);
    if (!session) return;
    session->AddSong(std::string("Tutorial"));
    GetEngine().GetSceneManager().LoadScene("GamePlay");
}

// Shared first step of the play commands. Clearing comes before the new values are set, and
// callers add songs, rate or theme only afterwards, or they would be cleared too. Returns null
// without a GlobalDataManager, and callers then load no scene. The returned session belongs to the
// manager.
SessionData* EntryScene::NewSession(ScreenType mode, const std::string& title, SongSelectionMode songMode) {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) {
        Log::Error("[EntryScene] | no GlobalDataManager: the session cannot be started");
        return nullptr;
    }
    SessionData& session = data->SessionData();
    session.ClearSession();
    session.Mode = mode;
    // This is the value StoredLastScreen reads in the next process, when SessionData starts
    // afresh.
    StoredSettings::SetInt(StoredKeys::lastScreen, static_cast<int>(mode));
    session.SetTitle(title);
    session.songMode = songMode;
    return &session;
}

void EntryScene::ClickPlaySong(const std::string& title, const std::string& song, SongSelectionMode songSelectionMode,
                               ScreenType screenType, float practiceRate) {
    SessionData* session = NewSession(screenType, title, songSelectionMode);
    if (!session) return;
    session->AddSong(song);
    // Both ends are included: 0.5 and 1.5 are taken, while 1.6 is only logged and the session
    // keeps the rate it had after clearing. The song is played either way.
    if (practiceRate >= 0.5f && practiceRate <= 1.5f) {
        session->practiceRate = practiceRate;
    } else {
        Log::Warning("[EntryScene] | ClickPlaySong | a practice rate of " + std::to_string(practiceRate) +
                     " is outside 0.5 to 1.5; " + song + " plays at 1");
    }
    GetEngine().GetSceneManager().LoadScene("GamePlay");
}

// The story form: several songs in one session, with the mode fixed to StoryMode so that the menus
// reopen there.
void EntryScene::ClickPlaySong(const std::string& title, const std::vector<std::string>& songList,
                               SongSelectionMode songSelectionMode) {
    SessionData* session = NewSession(ScreenType::StoryMode, title, songSelectionMode);
    if (!session) return;
    session->AddSong(songList);
    GetEngine().GetSceneManager().LoadScene("GamePlay");
}

// The creative form differs from the single-song one in carrying a theme, which is moved into the
// session before the scene "Creative" is loaded.
void EntryScene::ClickPlaySong(const std::string& title, const std::string& song, SongSelectionMode songSelectionMode,
                               ScreenType screenType, std::shared_ptr<const ThemeModel> themeModel) {
    SessionData* session = NewSession(screenType, title, songSelectionMode);
    if (!session) return;
    session->AddSong(song);
    session->AddThemeModel(std::move(themeModel));
    GetEngine().GetSceneManager().LoadScene("Creative");
}

void EntryScene::ToggleVibrationState() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) return;
    // Flips the stored state first, since the view below reads it again.
    data->GlobalData().SetIsVibration(!VibrateStatus());
    SetupVibrationView();
}

void EntryScene::SetupVibrationView() {
    const bool on = VibrateStatus();
    if (btnToggleVibrate) {
        if (Image* face = btnToggleVibrate->GetSceneObject().GetComponent<Image>()) {
            const Sprite* picture = on ? vibrateOn : vibrateOff;
            face->sprite = picture;
            // Without its picture the switch still shows its state, by colour.
            if (!picture) face->color = on ? Color{0.3f, 0.75f, 0.45f, 1.0f} : Color{0.45f, 0.42f, 0.5f, 1.0f};
        }
    }
    if (vibrateStatusTxt) vibrateStatusTxt->text = on ? "ON" : "OFF";
    // Turning vibration on is confirmed by a pulse. ShowFirstScreen also comes through here, so
    // opening the menus with vibration on gives the same pulse.
    if (on) Haptics::Play(HapticImpact::Medium);
}

}  // namespace bopper
