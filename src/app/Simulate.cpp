// A headless match: the session, the services and the match scene on a virtual clock, the
// scripted presses delivered frame by frame, and the judgements gathered for the report.
#include "app/Simulate.h"

#include "app/CrashReport.h"

#include "app/CommandBoundary.h"
#include "app/ErrorsOnStderr.h"
#include "app/GameContent.h"
#include "app/RunLimits.h"
#include "app/SongCatalogue.h"
#include "app/SimulationInputs.h"
#include "app/StartUpRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/PointerHandler.h"
#include "match/ChartLibrary.h"
#include "match/ChartLimits.h"
#include "match/GameController.h"
#include "match/PlayerOptions.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "menus/MatchResults.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MatchAssets.h"
#include "scenes/AdvertisingStart.h"
#include "scenes/ServicesObject.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr const char* kResultNames[] = {"None", "Miss", "Shit", "Bad", "Good", "Sick", "Hold"};

int BadInput(const std::string& line) {
    std::cerr << line << "\n";
    return 2;
}

// The headless platform, plus the scripted presses, whose times are the music's as the player hears
// it: with an audio offset the song time lags the music by it. By the game's rule an event at time t
// goes in with the input of the frame after the first frame whose music reached t. With
// judge.atEventTime it arrives as it would on a real machine: in the input phase of the first frame
// whose music reaches t (before that frame publishes its song time), stamped with the virtual-clock
// time at which the song clock's last reading puts it.
class SimulationPlatform final : public IPlatform {
public:
    SimulationPlatform(int fps, std::vector<InputEvent> events, const MatchDataAsset* atEventTime)
        : _inner(fps), _events(std::move(events)), _atEventTime(atEventTime) {}

    const IClock& Clock() const override { return _inner.Clock(); }
    void BeginFrame(int targetFrameRate) override { _inner.BeginFrame(targetFrameRate); }
    void PollEvents(PlatformEvents& events) override {
        _inner.PollEvents(events);
        while (_published && _next < _events.size() && IsDue(_events[_next])) {
            const InputEvent& e = _events[_next++];
            Deliver(e, StampOf(e));
        }
    }
    void Present() override { _inner.Present(); }
    void OpenURL(std::string_view url) override { _inner.OpenURL(url); }
    IAudioDevice* AudioDevice() override { return _inner.AudioDevice(); }

    // The song time the frame published, once the song has started, and the match's audio offset.
    void Published(float songTime, double audioOffsetSeconds) {
        _published = songTime;
        _audioOffset = audioOffsetSeconds;
    }

private:
    // The music's position at the published song time; without an offset, the song time itself.
    float HeardMusic() const {
        return _audioOffset == 0.0 ? *_published : static_cast<float>(*_published + _audioOffset);
    }
    // The song time at which the player pressed: the press's music time less the offset.
    double SongTimeOf(const InputEvent& e) const { return e.time - _audioOffset; }
    // Compared in the song time's own single precision: a press written at a frame's song time
    // has been reached by that frame.
    bool IsDue(const InputEvent& e) const {
        if (!_atEventTime) return static_cast<float>(e.time) <= HeardMusic();
        const std::optional<double> now = _atEventTime->SongTimeAt(_inner.Clock().Now());
        return static_cast<float>(SongTimeOf(e)) <= (now ? static_cast<float>(*now) : *_published);
    }
    // The virtual-clock time of the event's song time, never after this frame's; none by the rule.
    double StampOf(const InputEvent& e) const {
        if (!_atEventTime) return kNoEventTime;
        const SongClock& clock = _atEventTime->songClock();
        const double now = _inner.Clock().Now();
        if (!HasEventTime(clock.clockTime) || !(clock.rate > 0.0)) return now;
        return std::min(now, clock.clockTime + (SongTimeOf(e) - clock.songTime) / clock.rate);
    }
    static void Deliver(const InputEvent& e, double time) {
        GameController* game = GameController::Instance;
        if (!game || e.lane >= static_cast<int>(game->inputButtons.size()) || !game->inputButtons[e.lane]) return;
        if (auto* relay = game->inputButtons[e.lane]->GetSceneObject().GetComponent<PointerHandler>()) {
            if (e.down)
                relay->PointerDown(0, time);
            else
                relay->PointerUp(0);
        }
    }

    HeadlessPlatform _inner;
    std::vector<InputEvent> _events;
    std::size_t _next = 0;
    std::optional<float> _published;
    double _audioOffset = 0.0;
    // The match whose song clock times the presses, with judge.atEventTime; null by the rule.
    const MatchDataAsset* _atEventTime;
};

// "Sample_normal" -> song "Sample", difficulty "normal"; a stem without a difficulty is the song.
std::pair<std::string, std::string> SongOfChartFile(const std::filesystem::path& file, const std::string& difficulty) {
    const std::string stem = file.stem().string();
    for (const char* d : {"easy", "normal", "hard"}) {
        const std::string suffix = std::string("_") + d;
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
            return {stem.substr(0, stem.size() - suffix.size()), d};
    }
    return {stem.empty() ? std::string("Chart") : stem, difficulty};
}

double LatestNoteEnd(const SongInfo& chart) {
    double end = 0;
    for (const SongSection& section : chart.notes) {
        if (!section.sectionNotes2) continue;
        for (const SectionNote& note : *section.sectionNotes2)
            end = std::max(end, (static_cast<double>(note.strumTime) + std::max(0.0f, note.sustainLength)) / 1000.0);
    }
    return end;
}

}  // namespace

int Simulate(const SimulateOptions& options) {
    // Bad input first: nothing is made before it is known to be good.
    if (options.autoplay && options.inputs) return BadInput("simulate: --autoplay and --inputs cannot go together");
    if (options.chart.has_value() == !options.song.empty())
        return BadInput("simulate: give either --chart FILE or --song NAME");
    const std::optional<std::string> givenDifficulty = SongCatalogue::MatchDifficulty(options.difficulty);
    if (!givenDifficulty)
        return BadInput("simulate: unknown difficulty '" + options.difficulty + "' (easy, normal or hard)");
    if (options.fps < RunLimits::kMinFps || options.fps > RunLimits::kMaxFps)
        return BadInput("simulate: --fps must be " + std::to_string(RunLimits::kMinFps) + " to " +
                        std::to_string(RunLimits::kMaxFps));
    if (options.musicLength &&
        !(*options.musicLength > 0 && *options.musicLength <= RunLimits::kMaxMusicSeconds))
        return BadInput("simulate: --music-length must be a number of seconds above 0 and at most " +
                        std::to_string(static_cast<int>(RunLimits::kMaxMusicSeconds)) + " (two hours)");

    ErrorsOnStderr errors;
    struct Restore {
        ~Restore() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    } restore;

    std::vector<InputEvent> events;
    if (options.inputs) {
        const auto text = Resources::ReadFile(*options.inputs);
        if (!text) return 2;  // the error names the file
        ParsedInputs parsed = ParseSimulationInputs(*text);
        if (!parsed.error.empty()) return BadInput(parsed.error);
        events = std::move(parsed.events);
    }
    std::optional<std::string> chartText;
    if (options.chart) {
        chartText = Resources::ReadFile(*options.chart, ChartLimits::kMaxFileBytes);
        if (!chartText) return 2;
    }

    // The content and the shared assets outlive the engine: its teardown still reaches them.
    GameContent content(options.assets, options.generatedAssets);
    Resources& resources = content.resources;
    MatchDataAsset& match = content.match;
    ChartLibrary& charts = content.charts;

    std::string song = options.song, difficulty = *givenDifficulty;
    SongInfoAsset* chart = nullptr;
    if (!options.chart) {
        const SongCatalogue::Choice choice = SongCatalogue(resources).Choose(song, difficulty);
        if (!choice.error.empty()) return BadInput("simulate: " + choice.error);
        song = choice.song;
        difficulty = choice.difficulty;
    }
    {
        // One line for a chart that does not load: the import's own, or ours.
        LogCapture loading;
        errors.Pause();
        if (options.chart) {
            std::tie(song, difficulty) = SongOfChartFile(*options.chart, difficulty);
            chart = charts.Import(song + "_" + difficulty, *chartText);
        } else {
            chart = charts.Find(song, difficulty);
        }
        errors.Resume();
        if (!chart && options.chart) {
            const auto lines = loading.Lines();
            const auto first = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == LogLevel::Error; });
            return BadInput(first != lines.end() ? first->message : "simulate: the chart does not import");
        }
        if (!chart) return BadInput("simulate: the chart of " + song + " " + difficulty + " does not import");
    }
    // The music a chart file plays over lasts to its last note (and a little more); the import
    // refuses a note that ends past the two hours a chart may last, so this bounds the run too.
    const double musicLength = options.musicLength.value_or(LatestNoteEnd(*chart->Value()) + 2.0);
    if (chart->inst && !options.chart && chart->inst->Length() > RunLimits::kMaxMusicSeconds)
        return BadInput("simulate: the music of " + song + " is longer than two hours");

    // The data folder: never the player's own unless asked for.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path dataFolder;
    if (options.dataDir) {
        if (!DataFolders::Ensure(*options.dataDir)) return 2;
        dataFolder = *options.dataDir;
    } else {
        temporary.emplace("bopper-simulate");
        if (!temporary->IsValid()) return 2;
        dataFolder = temporary->Path();
    }

    auto settings = Settings::Open(dataFolder);
    StoredSettings::Scope storedSettings(*settings);
    CrashReport::ReportEarlier(dataFolder, *settings);
    const CrashReport::Scope crashes(dataFolder);
    DevTool::OverrideAutoPlayForThisRun(options.autoplay);

    if (options.judgeAtEventTime) settings->Override(PlayerOptions::kJudgeAtEventTime, "1");
    SimulationPlatform platform(options.fps, std::move(events), options.judgeAtEventTime ? &match : nullptr);
    Engine engine(platform);
    engine.GetApplication().persistentDataPath = dataFolder.string();
    engine.GetApplication().temporaryCachePath = dataFolder.string();
    if (options.chart || !chart->inst) {
        chart->inst = AudioClip::Silent("Music", musicLength);
        if (!chart->inst) return 2;
    }

    // The services and their start-up; the session as the entry scene would leave it.
    const ServicesObject services = CreateGameServices(engine.GetSceneManager(), resources, *settings);
    // Headless: an ad shown at the song's end completes by itself.
    PrepareAdNetwork(engine, settings.get(), nullptr);
    StartOneSongSession(services.globalData->SessionData(), song, difficulty);
    // A run that plays itself leaves the player's progress as it was.
    services.globalData->SetKeepsProgress(!options.autoplay);

    // What the report gathers.
    // Plain records, written out one by one at the end: a song of many notes makes many, and a
    // document tree of them would take many times the memory (and allocate again to be freed).
    struct Judged {
        float time;
        int lane;
        const char* result;
        std::optional<float> strumTime;
    };
    std::vector<Judged> judgements;
    std::map<std::string, int> counts;
    for (const char* name : kResultNames) counts[name] = 0;
    // The player's accuracy and longest combo, counted as the match counts them for the session.
    MatchResults results;
    std::optional<GameState> result;
    bool started = false;
    Lifetime watching;
    match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(&watching, &judgements, [&] {
        const auto& e = *match.noteInputAccuracy;
        const int value = static_cast<int>(e.data);
        const char* name = value >= 0 && value < 7 ? kResultNames[value] : "None";
        judgements.push_back({match.songTime(), e.key, name,
                              e.note ? std::optional<float>(e.note->strumTime) : std::nullopt});
        if (e.key >= 0 && e.key <= 3) ++counts[name];
        results.Record(e.key, e.data);
    }, watching.Token()));
    for (GameState s : {GameState::SongEnd, GameState::Die})
        match.gameState->AddListener(s, Delegate<void()>::FromCallable(&watching, &result, [&result, s] {
            if (!result) result = s;
        }, watching.Token()));
    match.gameState->AddListener(GameState::Start, Delegate<void()>::FromCallable(&watching, &started, [&] { started = true; },
                                                                                 watching.Token()));
    engine.renderPhase.Add(Delegate<void()>::FromCallable(&watching, &platform, [&] {
        if (started) platform.Published(match.songTime(), match.options.AudioOffsetSeconds());
    }, watching.Token()));

    RegisterGamePlayScene(engine.GetSceneManager(), content.Scene());
    // The match starts once the start-up has built the lists and loaded the progress.
    if (!RunStartUp(engine, services, true)) {
        std::cerr << "simulate: the start-up did not end (see the log)\n";
        return 1;
    }
    engine.GetSceneManager().LoadScene("GamePlay");

    // The song, its ready delay and countdown, with room to spare; a run that never ends is a fault.
    const double limitSeconds = chart->inst->Length() + 60.0;
    const auto limitFrames = static_cast<std::int64_t>(std::ceil(limitSeconds * options.fps));
    while (!result && engine.GetTime().frameCount < limitFrames) {
        engine.StepFrame();
        CommandBoundary::StopIfOutOfMemory();
    }
    if (!result) {
        std::cerr << "simulate: the match did not end within " << limitSeconds << " s of song time\n";
        return 1;
    }

    // A finished song's score and count are the run's progress: "stored", or "not stored" when
    // the data folder did not take them; "unchanged" when there was none to store.
    const char* progress = "unchanged";
    if (*result == GameState::SongEnd && !options.autoplay) {
        settings->Save();
        progress = settings->IsPersistent() && !settings->HasUnsavedChanges() ? "stored" : "not stored";
    }

    nlohmann::ordered_json out;
    out["result"] = *result == GameState::Die ? "Die" : "SongEnd";
    out["progress"] = progress;
    out["score"] = match.score();
    out["health"] = match.health();
    out["songTime"] = match.songTime();
    nlohmann::ordered_json countsJson;
    for (const char* name : kResultNames) countsJson[name] = counts[name];
    out["counts"] = countsJson;
    out["accuracy"] = results.Accuracy();
    out["longestCombo"] = results.longestCombo;
    // The object with its last member, the judgements, streamed.
    std::string head = out.dump();
    head.pop_back();  // its closing brace
    std::cout << head << R"(,"judgements":[)";
    for (std::size_t i = 0; i < judgements.size(); ++i) {
        const Judged& judged = judgements[i];
        nlohmann::ordered_json j;
        j["time"] = judged.time;
        j["lane"] = judged.lane;
        j["result"] = judged.result;
        j["strumTime"] = judged.strumTime ? nlohmann::ordered_json(*judged.strumTime) : nlohmann::ordered_json(nullptr);
        if (i > 0) std::cout << ',';
        std::cout << j.dump();
    }
    std::cout << "]}" << std::endl;
    if (std::string_view(progress) == "not stored") {
        std::cerr << "simulate: the result could not be stored in " << dataFolder.string() << "\n";
        return 3;
    }
    return 0;
}

}  // namespace bopper
