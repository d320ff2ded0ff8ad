// The match flow: start-up, the first game states, the ends of a match and its buttons.
#include "match/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Haptics.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerHandler.h"
#include "menus/DevTool.h"
#include "menus/FirebaseConfig.h"
#include "menus/GlobalDataManager.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "stage/HealthUpdate.h"
#include "stage/Theme.h"

namespace bopper {
namespace {

// Looked up anew on each call and nullptr without a GlobalDataManager, so callers test the result
// before using it.
bopper::SessionData* Session() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    return data ? &data->SessionData() : nullptr;
}

// Gives an empty string without a session, which lets the analytics and advertisement calls go
// ahead without a check of their own.
std::string CurrentSong() {
    const bopper::SessionData* session = Session();
    return session ? session->CurrentSong() : std::string();
}

// The song name is read at the moment of the call, so an event about a finished song has to be
// fired before CompleteSong changes the queue.
void FireSongEvent(AnalyticManager::CorEvent event) {
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->FireEvent(event, {{"song_name", CurrentSong()}});
}

// The separator goes only between items: "a" and "b" with "==" give "a==b", one item gives itself,
// and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) joined += separator;
        joined += items[i];
    }
    return joined;
}

}  // namespace

// The order matters: handlers are collected and listeners added first, because InitSongAndTheme at
// the end sets game states whose callbacks run at once. Either error return leaves before that
// call, so the match never starts.
void GameController::Awake() {
    Instance = this;
    if (!match || !match->gameState) {
        Log::Error("[GameController] | Awake | no match state assigned");
        return;
    }
    timeNodeHandlers.clear();
    for (Component* c : controllers) {
        // A cast of a null pointer gives null too, so an empty entry ends in the same error branch
        // as a component of the wrong kind; the message tells the two apart.
        auto* handler = dynamic_cast<ITimeNodeHandler*>(c);
        if (!handler) {
            Log::Error("[GameController] | Awake | " + (c ? c->TypeName() : std::string("an empty entry")) +
                       " in controllers is not a timeline handler");
            return;
        }
        timeNodeHandlers.push_back(handler);
    }
    // The lanes and the pause button stay dead through loading and the wait for Ready; OnStartSong
    // turns them on.
    SetInputState(false);

    GameStateAsset& state = *match->gameState;
    state.AddListener(GameState::ParseSongNoteSuccess, Listener<&GameController::Handle_ParseSongNoteSuccess>());
    state.AddListener(GameState::Die, Listener<&GameController::OnDead>());
    state.AddListener(GameState::SongEnd, Listener<&GameController::OnEndSong>());
    state.AddListener(GameState::Start, Listener<&GameController::OnStartSong>());
    state.AddListener(GameState::Pause, Listener<&GameController::OnGamePause>());
    state.AddListener(GameState::Resume, Listener<&GameController::OnGameResume>());
    match->AddSongTimeListener(Listener<&GameController::OnSongProgress>());
    if (match->noteInputAccuracy)
        match->noteInputAccuracy->AddListener(Listener<&GameController::OnNoteJudged>());
    if (match->theme) match->theme->OnChangeTheme.Add(Listener<&GameController::OnThemeReady>());

    // Has to stay last: it enters ParseSongNoteSuccess synchronously, and without the listener
    // added above no timeline would be built.
    InitSongAndTheme();
}

// The comparison keeps a controller that goes late from wiping out the entry of one that has
// registered itself since.
void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ParseSongNote comes before the chart is loaded, so that subscribers drop what they hold from the
// previous timeline. Loading, building the timeline and dressing the stage then happen within this
// call; only Ready is left to a routine.
void GameController::InitSongAndTheme() {
    match->gameState->SetState(GameState::ParseSongNote);
    LoadSongData();
    // LoadSongData reports failure by a null songInfo, after it has already called LoadScene.
    // Going on would build a timeline and start a routine for a match that is being left.
    if (!match->songInfo || !match->songInfo->Value()) return;  // already on the way out
    // Handle_ParseSongNoteSuccess runs inside this call, so the timeline is built by the time the
    // theme is set up.
    match->gameState->SetState(GameState::ParseSongNoteSuccess);

    const bopper::SessionData* session = Session();
    if (_theme && session) {
        // A Creative session without a theme model falls through to the theme chosen by song name.
        if (session->Mode == ScreenType::Creative && session->themeModel())
            _theme->InitTheme(*session->themeModel());
        else
            _theme->InitTheme(session->curSongName());
    }
    if (_theme && health) _theme->GiveHealthIcons(*health);
    StartRoutine(GameReady());
}

// Ends in one of two ways: songInfo points to a chart that has music, or songInfo is null and the
// way to the Entry scene has begun. Each failing branch must do both and return.
void GameController::LoadSongData() {
    bopper::SessionData* session = Session();
    if (!session) Log::Error("[GameController] | LoadSongData | no GlobalDataManager: there is no session to play");
    // Takes the place of the queue in the log line when there is no session; that case is then
    // handled together with an empty queue.
    const std::vector<std::string> none;
    Log::Info("[GameController] | LoadSongData | List Song Queue: " + Join(session ? session->RemainingSongs : none, "=="));
    if (!session || session->RemainingSongs.empty()) {
        match->songInfo = nullptr;
        LoadScene("Entry");
        return;
    }
    const std::string current = session->CurrentSong();
    Log::Info("[GameController] | LoadSongData | songTitle: " + current);
    SongInfoAsset* chart = charts ? charts->Find(current) : nullptr;
    if (!chart) {
        // The library has said what is missing; a match cannot start without its chart.
        Log::Error("[GameController] | LoadSongData | no chart for " + current + "; leaving the match");
        match->songInfo = nullptr;
        LoadScene("Entry");
        return;
    }
    if (!chart->inst) {
        // Music that is there but does not decode (the menus only look for the file): without it
        // there is no song clock, and the match would wait for ever. The menus show the song as
        // unavailable from now on.
        Log::Error("[GameController] | LoadSongData | the music of " + current + " cannot be played; leaving the match");
        if (GlobalDataManager* data = GlobalDataManager::Instance())
            data->MarkSongUnavailable(session->curSongName(), "its music cannot be played");
        match->songInfo = nullptr;
        LoadScene("Entry");
        return;
    }
    match->songInfo = chart;
}

// The match values and the results are reset before the build, so nothing counted in an earlier
// attempt carries over into this one.
void GameController::Handle_ParseSongNoteSuccess() {
    Log::Info("[GameController] | Handle_ParseSongNoteSuccess");
    match->ResetMatch(true);
    results = {};
    if (!beat || !tm) {
        Log::Error("[GameController] | Handle_ParseSongNoteSuccess | no timeline or builder assigned: nothing is built");
        return;
    }
    // The handlers go in the order of `controllers`, as collected in Awake.
    beat->GenerateBPMEvents(*tm, timeNodeHandlers);
}

// The two waits put Ready into a later frame than Awake, after the start-up of the scene has run
// through. LoadScene stops all routines, so a match left in the meantime does not become Ready.
Routine GameController::GameReady() {
    co_await EndOfFrame{};
    co_await Seconds{0.2};
    match->gameState->SetState(GameState::Ready);
}

// Bound to Start only. Pausing does not switch the input off, so Resume has nothing to switch on,
// and song_start is not sent again after a pause.
void GameController::OnStartSong() {
    SetInputState(true);
    FireSongEvent(AnalyticManager::CorEvent::SONG_START);
}

void GameController::OnNoteJudged() {
    const NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    results.Record(judgement.key, judgement.data, judgement.offset);
}

// The timeline is driven by the announced song time and not by frame time, so its nodes keep to
// the music.
void GameController::OnSongProgress(float songTime) {
    if (tm) tm->UpdateTime(songTime, true);
}

// The game state is not looked at here: the counter is not limited to the time in which a song
// plays.
void GameController::Update() { AdsTimeCounter += static_cast<float>(GetTime().deltaTime); }

void GameController::OnApplicationFocus(bool hasFocus) {
    // The match audio freezes the song while the focus is away; this also puts the match on its
    // pause screen, so that coming back does not drop the player into the middle of a phrase.
    if (hasFocus || !match || !match->gameState) return;
    const GameState state = match->gameState->Current();
    // Start and Resume are the two states in which a song is playing. In any other, such as Die or
    // SongEnd, setting Pause would break into a flow already under way.
    if (state != GameState::Start && state != GameState::Resume) return;
    // A pause button that cannot be clicked forbids this pause as well; a scene without the button
    // does not.
    if (_btnPause && !_btnPause->IsClickable()) return;
    GlobalDataManager* data = GlobalDataManager::Instance();
    // Without a GlobalDataManager there is no setting to ask, and the match pauses.
    if (data && !data->GlobalData().PauseOnFocusLoss()) return;
    Log::Info("[GameController] | OnApplicationFocus | the focus went away; the match pauses");
    OnClickPause();
}

// The state goes first, so the callbacks of Pause have run before the screen appears.
void GameController::OnClickPause() {
    match->gameState->SetState(GameState::Pause);
    if (_pauseScreen) _pauseScreen->SetActive(true);
}

void GameController::OnClickResume() {
    match->gameState->SetState(GameState::Resume);
    if (_pauseScreen) _pauseScreen->SetActive(false);
}

// Nothing on the way through OnDead completes the song, so the queue is unchanged and the reloaded
// scene plays the same song again.
void GameController::OnClickRetry() { LoadScene("GamePlay"); }

void GameController::OnClickHome() { LoadScene("Entry"); }

// The callback runs before ShowInterstitalAds returns, whether or not an advertisement is shown,
// so it can capture `this` without the token that OnClickNextTrack needs.
void GameController::OnDead() {
    FireSongEvent(AnalyticManager::CorEvent::SONG_FAIL);
    ShowInterstitalAds(CurrentSong(), [this] {
        if (!deadScreen) return;
        deadScreen->SetActive(true);
        // The screen's way home, which a rewarded video that never comes would otherwise hold back.
        StartRoutine(ActiveBtnHomeOnNextTrackScreen());
    });
}

void GameController::OnEndSong() {
    Log::Info("[GameController] | On End Song");
    FireSongEvent(AnalyticManager::CorEvent::SONG_END);
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) {
        Log::Error("[GameController] | OnEndSong | no GlobalDataManager: the score is not stored");
        LoadScene("Entry");
        return;
    }
    bopper::SessionData& session = data->SessionData();
    const std::string played = session.CurrentSong();
    session.SessionScore += match->score();
    results.score = match->score();
    session.AddSongResults(results);
    if (session.practiceRate != 1.0f) {
        // Practice: the score is shown but stands against no record.
        Log::Info("[GameController] | OnEndSong | " + played + " was played at " +
                  SessionData::PracticeRateText(session.practiceRate) + ": its score is not stored");
    } else if (data->KeepsProgress()) {
        data->GlobalData().SongAddScore(played, session.SessionScore);
        // The best is the song's own score: in a week the stored score above is the running one.
        data->GlobalData().SongRecordBest(session.curSongName(), session.songMode, results.score);
    } else
        Log::Info("[GameController] | OnEndSong | this run keeps no progress: the score of " + played + " is not stored");
    session.CompleteSong(session.curSongName());
    if (session.Mode == ScreenType::StoryMode && session.RemainingSongs.empty() && session.practiceRate == 1.0f &&
        data->KeepsProgress())
        data->GlobalData().WeekRecordBest(session.Title, session.songMode, session.SessionScore);
    // The advertisement's data names the song just played, not the next one in the queue.
    ShowInterstitalAds(played, [this] {
        const bopper::SessionData* s = Session();
        LoadScene(!s || s->RemainingSongs.empty() ? "Entry" : "GamePlay");
    });
}

void GameController::ShowInterstitalAds(const std::function<void()>& onCompleteCallback) {
    ShowInterstitalAds(CurrentSong(), onCompleteCallback);
}

// Calling this only offers an advertisement: the callback does not wait for it, and is run as well
// when none is due or no AdsService exists.
void GameController::ShowInterstitalAds(const std::string& songName, const std::function<void()>& onCompleteCallback) {
    const GlobalDataManager* global = GlobalDataManager::Instance();
    // Without the manager the interval is the default of a freshly made FirebaseConfig.
    const float interval =
        static_cast<float>(global ? global->FirebaseConfig().config.AdsInterval : FirebaseConfig{}.AdsInterval);
    if (!DevTool::IsDebug() && AdsTimeCounter >= interval) {
        if (AdsService* ads = AdsService::Instance()) {
            FireEventAdsData data;
            data.SongName = songName;
            // The counter is reset from the service's callback and not here, so an offer that
            // shows nothing leaves it standing and the next call tries again. It is static, so the
            // callback needs no controller.
            ads->ShowInterstitial([] { AdsTimeCounter = 0; }, {}, data);
        } else {
            Log::Warning("[GameController] | ShowInterstitalAds | no AdsService: no interstitial");
        }
    }
    if (onCompleteCallback) onCompleteCallback();
}

void GameController::OnClickNextTrack() {
    if (DevTool::IsDebug()) {
        OnClickRetry();
        return;
    }
    // The video's callbacks may come after this scene has gone, so the token is tested before any
    // member is touched.
    auto showHome = [token = Token(), this] {
        if (token.IsAlive() && nextTrackHone) nextTrackHone->SetActive(true);
    };
    AdsService* ads = AdsService::Instance();
    if (ads) {
        ads->ShowRewardVideo(
            [token = Token(), this] {
                if (token.IsAlive()) OnClickRetry();
            },
            showHome, showHome, FireEventAdsData{});
    }
    // Without a rewarded-video back end no callback ever comes; the home button is the way out.
    if (!ads || !ads->CanShowRewardVideo()) {
        Log::Warning("[GameController] | OnClickNextTrack | no rewarded video can be shown; showing the home button");
        showHome();
    }
}

// Started by OnDead. LoadScene stops it if the player leaves within the three seconds.
Routine GameController::ActiveBtnHomeOnNextTrackScreen() {
    co_await Seconds{3.0};
    if (!nextTrackHone) co_return;
    nextTrackHone->SetActive(true);
    // Without a tween manager the button still appears, only without the pulse. The pulse has no
    // end of its own; KillAll in LoadScene ends it.
    TweenManager* tweens = TweenManager::For(GetEngine());
    // The defeat screen may pulse the button already; a second shake would fight the first.
    if (tweens && !tweens->IsTweening(nextTrackHone->GetTransform()))
        tweens->ShakeScale(nextTrackHone->GetTransform(), 0.5f, 0.1f, 10, 90.0f, true)
            .SetLoops(Tween::kEndless, LoopType::Yoyo);
}

// Callers do nothing more with the match after this call. It can run inside a state callback, as
// it does from OnEndSong, and it cuts every listener, tween and routine before the scene changes,
// so none of them acts on objects that are going away.
void GameController::LoadScene(std::string_view sceneName) {
    match->RemoveAllListeners();
    if (match->theme) match->theme->RemoveAllListeners();
    if (TweenManager* tweens = TweenManager::For(GetEngine())) tweens->KillAll();
    StopAllRoutines();
    SceneManager& scenes = GetSceneManager();
    // Checked after the clean-up, so the match is over on either path.
    if (!scenes.HasScene(sceneName)) {
        Log::Info("[GameController] | LoadScene | no scene " + std::string(sceneName) + " in this build; the run ends");
        GetEngine().GetApplication().Quit();
        return;
    }
    scenes.LoadScene(sceneName);
}

// A lane button may carry a PointerHandler with a switch of its own, so both are set together. The
// pause button follows the lanes, which also decides whether a lost focus may pause the match.
void GameController::SetInputState(bool state) {
    for (Button* button : inputButtons) {
        if (!button) continue;
        button->interactable = state;
        if (auto* relay = button->GetSceneObject().GetComponent<PointerHandler>()) relay->SetEnabled(state);
    }
    if (_btnPause) _btnPause->interactable = state;
}

// Without a GlobalDataManager there is no setting to read, and the device stays still.
void GameController::Vibrate() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (data && data->GlobalData().IsVibration()) Haptics::Play(HapticImpact::Light);
}

}  // namespace bopper
