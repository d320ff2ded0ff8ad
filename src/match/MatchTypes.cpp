// Names of the match enumerations, as logs and results show them.
#include "match/MatchTypes.h"

namespace bopper {

// Turns match enumeration values into fixed text through one switch per enumeration. The returned
// views point at string literals, so they stay valid for the whole run and callers own nothing.
std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::ParseSongNote: return "ParseSongNote";
        case GameState::ParseSongNoteSuccess: return "ParseSongNoteSuccess";
        case GameState::Ready: return "Ready";
        case GameState::Start: return "Start";
        case GameState::Die: return "Die";
        case GameState::SongEnd: return "SongEnd";
        case GameState::Pause: return "Pause";
        case GameState::Resume: return "Resume";
    }
    // Reached only by a number cast to the enumeration that matches no case, such as 8.
    return "Unknown";
}

std::string_view InputResultName(InputResult result) {
    switch (result) {
        case InputResult::None: return "None";
        case InputResult::Miss: return "Miss";
        case InputResult::Shit: return "Shit";
        case InputResult::Bad: return "Bad";
        case InputResult::Good: return "Good";
        case InputResult::Sick: return "Sick";
        case InputResult::Hold: return "Hold";
    }
    // Here the first number past the named results is 7.
    return "Unknown";
}

}  // namespace bopper
