// Setting up one headless match for a benchmark, as the simulate command does.
#include "MatchRig.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneManager.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "scenes/ServicesObject.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MatchAssets.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"

#ifndef BOPPER_ASSETS_DIR
#error "bopper_bench needs BOPPER_ASSETS_DIR, the built-in content"
#endif

namespace bopper::bench {

// Assembles a playable match without the menus, then lets the caller drive it frame by frame while
// listeners record what happens. The constructor imports the chart, opens settings in a temporary
// folder, fills in the session and registers the scene; Start must then load it before frames mean
// anything. Listeners fill the judgement table, the result and the started flag, which the queries
// read. A failed set-up leaves an error text and no engine, and the methods that need the engine
// check for that. The log sink counts lines by level and keeps the first error for such messages.
void MatchRig::LogCounter::Write(LogLevel level, std::string_view message) {
    ++_counts[static_cast<std::size_t>(level)];
    if ((level == LogLevel::Error || level == LogLevel::Exception) && _firstError.empty()) _firstError = message;
}

std::int64_t MatchRig::LogCounter::Total() const {
    std::int64_t total = 0;
    for (std::int64_t c : _counts) total += c;
    return total;
}

MatchRig::MatchRig(std::string_view song, std::string_view chartJson, double musicSeconds, int fps)
    : _fps(fps),
      _musicSeconds(musicSeconds),
      _folder("bopper-bench"),
      _charts(_resources, _store),
      _templates(_resources),
      _platform(fps) {
    Log::SetConsoleEnabled(false);
    // Attached before anything can fail, so that an import error below can quote the first logged
    // error. The destructor also runs after an early return, and undoes these three global
    // changes.
    Log::AddSink(&_logs);
    DevTool::OverrideAutoPlayForThisRun(true);

    if (!_folder.IsValid()) {
        _error = "no temporary folder for the settings";
        return;
    }
    _resources.AddRoot(BOPPER_ASSETS_DIR);
    _resources.AddRoot(BOPPER_GENERATED_ASSETS_DIR);  // the generated pictures and songs
    _match = &CreateMatchAssets(_store);

    const std::string songName(song);
    SongInfoAsset* chart = _charts.Import(songName + "_normal", chartJson);
    if (!chart) {
        _error = "the chart does not import: " + _logs.FirstError();
        return;
    }
    // The silent clip gives the song its length without needing a recording.
    chart->inst = AudioClip::Silent("Music", musicSeconds);
    if (!chart->inst) {
        _error = "no silent music clip";
        return;
    }

    _settings = Settings::Open(_folder.Path());
    if (!_settings) {
        _error = "the settings do not open";
        return;
    }
    _settingsScope.emplace(*_settings);

    // Created only after the last step that can fail, so a null engine always means that _error is
    // set.
    _engine = std::make_unique<Engine>(_platform);
    _engine->GetApplication().persistentDataPath = _folder.Path().string();
    _engine->GetApplication().temporaryCachePath = _folder.Path().string();

    // The services and the session, as the entry scene would leave them.
    SceneManager& scenes = _engine->GetSceneManager();
    SessionData& session = CreateServicesObject(scenes, _resources).globalData->SessionData();
    // Cleared before the fields are set, so the choices below are not wiped.
    session.ClearSession();
    session.Mode = ScreenType::SongSelectionMode;
    session.songMode = SongSelectionMode::normal;
    session.SetTitle(songName);
    session.AddSong(songName);

    // The listeners are in place before the scene can load, so early events are not missed.
    _match->noteInputAccuracy->AddListener(
        Delegate<void()>::FromCallable(this, &_judgements, [this] { OnJudgement(); }, _watching.Token()));
    // Each listener captures its own state by value, and the first one to fire decides the result;
    // a later end state does not replace it.
    for (GameState s : {GameState::SongEnd, GameState::Die})
        _match->gameState->AddListener(s, Delegate<void()>::FromCallable(this, &_result, [this, s] {
            if (!_result) _result = s;
        }, _watching.Token()));
    _match->gameState->AddListener(
        GameState::Start, Delegate<void()>::FromCallable(this, &_started, [this] { _started = true; }, _watching.Token()));

    RegisterGamePlayScene(scenes, GamePlayContent{_store, _resources, _charts, _templates});
}

MatchRig::~MatchRig() {
    // Watching ends before the engine goes, as the listeners write to members of this rig. The log
    // sink is detached after the engine, so lines logged during teardown are still counted.
    _watching.End();
    _engine.reset();
    _settingsScope.reset();
    DevTool::OverrideAutoPlayForThisRun(std::nullopt);
    Log::RemoveSink(&_logs);
    Log::SetConsoleEnabled(true);
}

void MatchRig::Start() {
    if (_engine) _engine->GetSceneManager().LoadScene("GamePlay");
}

// Returns true for a defeat as well as a finished song, so callers must look at the result. False
// means the frame limit ran out or there is no engine. The result is checked before each frame, so
// no frame runs after the deciding one.
bool MatchRig::RunToEnd(std::int64_t maxFrames) {
    if (!_engine) return false;
    for (std::int64_t i = 0; i < maxFrames && !_result; ++i) _engine->StepFrame();
    return _result.has_value();
}

std::int64_t MatchRig::FrameCount() const { return _engine ? _engine->GetTime().frameCount : 0; }

std::int64_t MatchRig::Judgements(bool player) const {
    std::int64_t total = 0;
    for (std::int64_t c : _judgements[player ? 0 : 1]) total += c;
    return total;
}

// The delegate takes no arguments, so the judgement is read from the event object itself.
void MatchRig::OnJudgement() {
    const NoteInputAccuracyEvent& e = *_match->noteInputAccuracy;
    const auto result = static_cast<std::size_t>(e.data);
    // A negative result would become a huge size_t in the cast, so the one upper bound keeps both
    // kinds out of the table.
    if (e.key < 0 || e.key > 7 || result >= 7) return;
    // Keys 0 to 3 count for the player in row 0, and 4 to 7 for the opponent in row 1.
    ++_judgements[e.key < 4 ? 0 : 1][result];
}

}  // namespace bopper::bench
