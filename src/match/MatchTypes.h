// The match's shared enumerations: the game state, the judgement and the singer.
#pragma once

#include <cstdint>
#include <string_view>

namespace bopper {

enum class GameState : std::int32_t {
    ParseSongNote = 0,
    ParseSongNoteSuccess = 1,
    Ready = 2,
    Start = 3,
    Die = 4,
    SongEnd = 5,
    Pause = 6,
    Resume = 7,
};

// Ordered from worst to best, with None (expired unhit) and Hold (still held at a check).
enum class InputResult : std::int32_t { None = 0, Miss = 1, Shit = 2, Bad = 3, Good = 4, Sick = 5, Hold = 6 };

// Player1 is the player (lanes 0 to 3); Player2 the opponent (lanes 4 to 7).
enum class PlayerType : std::int32_t { Player1 = 0, Player2 = 1 };

std::string_view GameStateName(GameState state);
std::string_view InputResultName(InputResult result);

}  // namespace bopper
