// Difficulty names.
#include "menus/SongSelectionMode.h"

namespace bopper {

// Plain switches over the difficulty: two turn it into text, two step it through the menus' cycle.
// None has a default case, so a value outside the enumeration drops past the switch to the last
// return. The texts are views of string literals, so they stay valid for the whole run.
std::string_view SongSelectionModeName(SongSelectionMode mode) {
    switch (mode) {
        case SongSelectionMode::easy: return "easy";
        case SongSelectionMode::normal: return "normal";
        case SongSelectionMode::hard: return "hard";
    }
    return {};
}

std::string_view SongSelectionModeLabel(SongSelectionMode mode) {
    switch (mode) {
        case SongSelectionMode::easy: return "EASY";
        case SongSelectionMode::normal: return "NORMAL";
        case SongSelectionMode::hard: return "HARD";
    }
    return {};
}

SongSelectionMode NextSongSelectionMode(SongSelectionMode mode) {
    switch (mode) {
        case SongSelectionMode::easy: return SongSelectionMode::normal;
        case SongSelectionMode::normal: return SongSelectionMode::hard;
        case SongSelectionMode::hard: return SongSelectionMode::easy;
    }
    return SongSelectionMode::easy;
}

// Undoes NextSongSelectionMode: easy goes to hard here and hard to easy there. A change to the
// cycle's order must be made in both.
SongSelectionMode PreviousSongSelectionMode(SongSelectionMode mode) {
    switch (mode) {
        case SongSelectionMode::easy: return SongSelectionMode::hard;
        case SongSelectionMode::normal: return SongSelectionMode::easy;
        case SongSelectionMode::hard: return SongSelectionMode::normal;
    }
    return SongSelectionMode::easy;
}

}  // namespace bopper
