// TimingTrace: the song clock's readings and the judged presses, as lines of a file.
#include "app/TimingTrace.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "match/MatchDataAsset.h"
#include "match/MatchTypes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bopper {

TimingTrace::TimingTrace(Engine& engine, MatchDataAsset& match) : _engine(engine), _match(match) {
    const char* path = std::getenv("BOPPER_TIMING_TRACE");
    if (!path || !*path) return;
    _file = std::fopen(path, "w");
    if (!_file) {
        Log::Error(std::string("[TimingTrace] | cannot write ") + path + ": " + std::strerror(errno));
        return;
    }
    std::setvbuf(_file, nullptr, _IOLBF, 1 << 16);
    engine.renderPhase.Add(Delegate<void()>::FromCallable(this, nullptr, [this] { OnFrame(); }, _lifetime.Token()));
    if (match.noteInputAccuracy)
        match.noteInputAccuracy->AddListener(
            Delegate<void()>::FromCallable(this, nullptr, [this] { OnJudgement(); }, _lifetime.Token()));
}

TimingTrace::~TimingTrace() {
    if (_file) std::fclose(_file);
}

void TimingTrace::OnFrame() {
    const GameState state = _match.gameState ? _match.gameState->Current() : GameState::Start;
    if (state != GameState::Start && state != GameState::Resume) return;
    // Judged at their event's time the match keeps the reading; by the game's rule the song time
    // is the music's position of the frame's reading.
    const SongClock& clock = _match.songClock();
    const bool read = HasEventTime(clock.clockTime);
    std::fprintf(_file, "clock\t%lld\t%.6f\t%.9f\t%.6f\n", static_cast<long long>(_engine.GetTime().frameCount),
                 read ? clock.songTime : static_cast<double>(_match.songTime()),
                 read ? clock.clockTime : _engine.GetAudio().ReadingTime(), read ? clock.rate : 1.0);
}

void TimingTrace::OnJudgement() {
    const NoteInputAccuracyEvent& e = *_match.noteInputAccuracy;
    if (e.key < 0 || e.key > 3 || e.data == InputResult::None || e.data == InputResult::Hold) return;
    const KeyInputAsset* key = _match.keyInputs[static_cast<std::size_t>(e.key)];
    std::fprintf(_file, "press\t%lld\t%d\t%.9f\t%.6f\t%s\t%.1f\n", static_cast<long long>(_engine.GetTime().frameCount),
                 e.key, key ? key->PressTime() : kNoEventTime, static_cast<double>(_match.songTime()),
                 std::string(InputResultName(e.data)).c_str(), e.note ? static_cast<double>(e.note->strumTime) : -1.0);
}

}  // namespace bopper
