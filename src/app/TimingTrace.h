// TimingTrace: a benchmark's record of a match's timing, written while it plays when the
// environment names a file (BOPPER_TIMING_TRACE=FILE): every frame's song clock reading (the song
// time and the clock time of the audio reading it came from, on the clock input events are stamped
// with) and every judged press of the player's lanes (its event's time, the song time it was judged
// at, the result and the note). bench/input measures the judge's accuracy from it. Without the
// variable it does nothing.
//
// Lines, tab-separated, flushed as written:
//   clock  FRAME  SONG_TIME  CLOCK_TIME  RATE
//   press  FRAME  LANE  EVENT_TIME  JUDGED_SONG_TIME  RESULT  STRUM_TIME_MS
#pragma once

#include "engine/events/Lifetime.h"

#include <cstdio>
#include <memory>

namespace bopper {

class Engine;
class MatchDataAsset;

class TimingTrace {
public:
    // Subscribes to the match's judgements and the engine's render phase (after the frame's song
    // time is published) when BOPPER_TIMING_TRACE is set; a file that cannot be written is an error
    // in the log, and no trace.
    TimingTrace(Engine& engine, MatchDataAsset& match);
    ~TimingTrace();
    TimingTrace(const TimingTrace&) = delete;
    TimingTrace& operator=(const TimingTrace&) = delete;

private:
    void OnFrame();
    void OnJudgement();

    Engine& _engine;
    MatchDataAsset& _match;
    std::FILE* _file = nullptr;
    Lifetime _lifetime;
};

}  // namespace bopper
