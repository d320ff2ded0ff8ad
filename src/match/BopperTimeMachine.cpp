// The match timeline's subscriptions.
#include "match/BopperTimeMachine.h"

#include "engine/log/Log.h"

namespace bopper {

// Ties the timeline to the song clock and the game states, so that nodes run on song-time changes
// while it plays and once directly at the start.
void BopperTimeMachine::Awake() {
    if (!match || !match->gameState) {
        Log::Error("[BopperTimeMachine] | Awake | no match state assigned");
        return;
    }
    match->AddSongTimeListener(Listener<&BopperTimeMachine::UpdateSongTime>());
    GameStateAsset& state = *match->gameState;
    state.AddListener(GameState::ParseSongNote, Listener<&TimeMachine::ClearAndReset>());
    state.AddListener(GameState::Start, Listener<&BopperTimeMachine::OnStart>());
    state.AddListener(GameState::Pause, Listener<&TimeMachine::Pause>());
    state.AddListener(GameState::Resume, Listener<&TimeMachine::Resume>());
}

// Uses match unchecked, since Awake adds this listener only after finding it set.
void BopperTimeMachine::OnStart() {
    Play();
    UpdateTime(match->songTime(), true);
}

void BopperTimeMachine::UpdateSongTime(float songTime) {
    if (isPlaying) UpdateTime(songTime, true);
}

}  // namespace bopper
