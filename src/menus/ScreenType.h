// ScreenType: the screens of the entry scene; a session remembers the one that built it.
#pragma once

#include <cstdint>

namespace bopper {

enum class ScreenType : std::int32_t {
    Loading = 0,
    Entry = 1,
    StoryMode = 2,
    SongSelectionMode = 3,
    Creative = 4,
};

}  // namespace bopper
