// StoryMode: one story week listed by the remote configuration (member "storyMode"): which
// catalogue week, its title, and its songs in play order.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>
#include <vector>

namespace bopper {

struct StoryMode {
    std::string Id;
    std::string Title;
    std::vector<std::string> SongList;

    static const reflect::ClassInfo<StoryMode>& Reflection();
};

}  // namespace bopper
