// Difficulty names.
#include "menus/SongSelectionMode.h"

namespace bopper {

std::string_view SongSelectionModeName(SongSelectionMode mode) {
    switch (mode) {
        case SongSelectionMode::easy: return "easy";
        case SongSelectionMode::normal: return "normal";
        case SongSelectionMode::hard: return "hard";
    }
    return {};
}

}  // namespace bopper
