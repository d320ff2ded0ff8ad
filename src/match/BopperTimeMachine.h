// BopperTimeMachine: the match's timeline. It follows the song time while playing,
// clears itself when a chart is about to load, and plays, pauses and resumes with
// the game state.
//
// Holds: the shared match state (`match`).
// Subscribes (when created): song time -> UpdateSongTime; game state ParseSongNote ->
// ClearAndReset, Start -> OnStart (Play, then what is due at the song time of the start:
// the song starts at 0, which the match already holds, so no song-time change announces it),
// Pause -> Pause, Resume -> Resume.
#pragma once

#include "match/MatchDataAsset.h"
#include "match/TimeMachine.h"

namespace bopper {

class BopperTimeMachine : public TimeMachine {
public:
    MatchDataAsset* match = nullptr;

    void UpdateSongTime(float songTime);
    void OnStart();

protected:
    void Awake() override;
};

}  // namespace bopper
