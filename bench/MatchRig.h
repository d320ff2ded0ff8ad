// MatchRig: one headless match of a given chart document, set up the way `bopper simulate
// --autoplay` sets one up: the built-in content, the shared match assets, the chart imported with
// a silent music clip, stored settings on a temporary folder, the persistent services and a
// one-song session, on the headless platform's virtual clock. Everything but the scene is made by
// the constructor, so a benchmark can keep it out of its timing; Start() asks for the "GamePlay"
// scene, which the next frame builds.
//
// Holds: the content, the asset store, the chart library, the templates, the settings and the
// engine, in the order their teardown needs (the engine goes first).
// Subscribes (at construction): the judgement event (counted per side and result), the game
// states Start, SongEnd and Die; a log sink counting the lines of the run (the console is muted
// while the rig lives).
#pragma once

#include "engine/core/Engine.h"
#include "engine/events/Lifetime.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/ChartLibrary.h"
#include "match/MatchDataAsset.h"
#include "match/MatchTypes.h"
#include "services/StoredSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bopper::bench {

class MatchRig {
public:
    // Log lines of the run by level (Error, Assert, Warning, Log, Exception).
    class LogCounter : public LogSink {
    public:
        void Write(LogLevel level, std::string_view message) override;
        std::int64_t Count(LogLevel level) const { return _counts[static_cast<std::size_t>(level)]; }
        std::int64_t Total() const;
        // The first error line, for a benchmark's error message.
        const std::string& FirstError() const { return _firstError; }

    private:
        std::array<std::int64_t, 5> _counts{};
        std::string _firstError;
    };

    // `song` names the chart ("<song>_normal"); the music is `musicSeconds` of silence.
    MatchRig(std::string_view song, std::string_view chartJson, double musicSeconds, int fps = 60);
    ~MatchRig();
    MatchRig(const MatchRig&) = delete;
    MatchRig& operator=(const MatchRig&) = delete;

    // Empty when the rig is ready to start; else what failed.
    const std::string& Error() const { return _error; }

    // Asks for the match scene; the next frame builds it.
    void Start();
    void StepFrame() { _engine->StepFrame(); }
    // Frames until the match ends or `maxFrames` more have run; true if it ended.
    bool RunToEnd(std::int64_t maxFrames);

    // SongEnd or Die, once either was set.
    std::optional<GameState> Result() const { return _result; }
    bool Started() const { return _started; }
    std::int64_t FrameCount() const;
    int Fps() const { return _fps; }
    double MusicSeconds() const { return _musicSeconds; }

    // Judgements published so far: lanes 0 to 3 (`player`) or 4 to 7.
    std::int64_t Judgements(bool player, InputResult result) const {
        return _judgements[player ? 0 : 1][static_cast<std::size_t>(result)];
    }
    std::int64_t Judgements(bool player) const;

    Engine& GetEngine() { return *_engine; }
    const Resources& GetResources() const { return _resources; }
    MatchDataAsset& Match() { return *_match; }
    const LogCounter& Logs() const { return _logs; }

private:
    void OnJudgement();

    LogCounter _logs;
    int _fps;
    double _musicSeconds;
    std::string _error;
    TemporaryFolder _folder;
    Resources _resources;
    AssetStore _store;
    MatchDataAsset* _match = nullptr;
    ChartLibrary _charts;
    Templates _templates;
    std::unique_ptr<Settings> _settings;
    std::optional<StoredSettings::Scope> _settingsScope;
    HeadlessPlatform _platform;
    std::unique_ptr<Engine> _engine;

    std::optional<GameState> _result;
    bool _started = false;
    std::array<std::array<std::int64_t, 7>, 2> _judgements{};
    Lifetime _watching;  // first to go: no counting during the engine's teardown
};

}  // namespace bopper::bench
