// SongSelectionMode: the difficulty of a session's songs. Its names, in lower case, are part
// of chart names and score keys ("Tutorial_easy").
#pragma once

#include <cstdint>
#include <string_view>

namespace bopper {

enum class SongSelectionMode : std::int32_t { easy = 0, normal = 1, hard = 2 };

// "easy", "normal" or "hard"; empty for a value outside the enumeration.
std::string_view SongSelectionModeName(SongSelectionMode mode);
// "EASY", "NORMAL" or "HARD", as the menus show it; empty outside the enumeration.
std::string_view SongSelectionModeLabel(SongSelectionMode mode);

// The menus' difficulty cycle, easy → normal → hard, wrapping at both ends.
SongSelectionMode NextSongSelectionMode(SongSelectionMode mode);
SongSelectionMode PreviousSongSelectionMode(SongSelectionMode mode);

}  // namespace bopper
