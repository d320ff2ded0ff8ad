// GameController: conducts one match, from the scene's start to the hand-over to the next
// scene. It loads the chart of the session's current song, drives the game state through
// ParseSongNote, ParseSongNoteSuccess and Ready, builds the timeline, and handles the ends
// of a match (defeat, victory) and the buttons of the pause and defeat screens. Across
// matches it paces the interstitial advertisement and moves on to the next song.
//
// Add it after every other match component of the scene: its start-up drives the game
// state at once, and they must have subscribed by then.
//
// Holds (set by the scene): the match state, the timeline and its builder, the timeline
// handlers in build order, the chart library, the stage, the health bar, the pause button,
// the pause and defeat screens, the defeat screen's home button and the lane buttons.
// Subscribes (when created): game state ParseSongNoteSuccess, Die, SongEnd, Start, Pause,
// Resume; the song time; the judgements (the player's are counted into the song's results); the theme's change; the application's focus (a playing match goes to
// its pause screen when the focus goes, unless the stored setting pauseOnFocusLoss is off).
// Publishes: game states ParseSongNote, ParseSongNoteSuccess, Ready, Pause, Resume; the
// analytics events song_start, song_end, song_result; the song's score and best score in the
// stored progress; the song's results in the session.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "match/BeatController.h"
#include "match/ChartLibrary.h"
#include "match/ITimeNodeHandler.h"
#include "match/MatchDataAsset.h"
#include "match/TimeMachine.h"
#include "menus/MatchResults.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class HealthUpdate;
class Theme;

class GameController : public Component {
public:
    // Seconds of match-scene time since the last interstitial that was shown; kept across
    // matches of one run, never stored.
    static inline float AdsTimeCounter = 0;
    // The controller of the current match scene; none between matches.
    static inline GameController* Instance = nullptr;

    MatchDataAsset* match = nullptr;
    TimeMachine* tm = nullptr;
    BeatController* beat = nullptr;
    // Every entry must be a timeline handler; derived into timeNodeHandlers when created.
    std::vector<Component*> controllers;
    std::vector<ITimeNodeHandler*> timeNodeHandlers;
    // Where the charts are found ("SongData/" + the session's CurrentSong).
    ChartLibrary* charts = nullptr;
    HealthUpdate* health = nullptr;  // may be absent
    Theme* _theme = nullptr;
    Button* _btnPause = nullptr;  // may be absent
    SceneObject* _pauseScreen = nullptr;
    SceneObject* deadScreen = nullptr;
    SceneObject* nextTrackHone = nullptr;
    std::vector<Button*> inputButtons;  // may be empty
    // The player's judgements of this match so far; handed to the session when the song ends.
    MatchResults results;

    void InitSongAndTheme();
    void LoadSongData();
    void Handle_ParseSongNoteSuccess();
    Routine GameReady();
    void OnStartSong();
    void OnSongProgress(float songTime);
    void OnNoteJudged();
    void OnDead();
    void OnEndSong();
    void OnGamePause() {}
    void OnGameResume() {}
    void OnThemeReady() {}

    void OnClickPause();
    void OnClickResume();
    void OnClickRetry();
    void OnClickHome();
    // A rewarded video buys a retry; a failed or closed one, or none to be had, shows the home
    // button. With the developer flag IsDebug the retry is free.
    void OnClickNextTrack();
    // Shows the defeat screen's home button 3 s after the defeat screen shows (which starts it),
    // pulsing, so that the screen always has a way out.
    Routine ActiveBtnHomeOnNextTrackScreen();

    // Offers an interstitial when enough match time has passed; `onCompleteCallback` runs at
    // once either way.
    void ShowInterstitalAds(const std::function<void()>& onCompleteCallback);
    void ShowInterstitalAds(const std::string& songName, const std::function<void()>& onCompleteCallback);
    // Leaves the match: listeners, tweens and routines go, then the scene loads. Without such
    // a scene (no menus in this build) the run ends instead.
    void LoadScene(std::string_view sceneName);
    void SetInputState(bool state);
    void Vibrate();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace bopper
