// FirebaseConfigManager: the remote configuration as the game reads it — the tunables
// ("config") and the songs and weeks to list ("songMode", "storyMode"). A new one holds the
// tunables' defaults and two empty lists.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "menus/FirebaseConfig.h"
#include "menus/SongMode.h"
#include "menus/StoryMode.h"

#include <vector>

namespace bopper {

struct FirebaseConfigManager {
    FirebaseConfig config;
    std::vector<SongMode> songMode;
    std::vector<StoryMode> storyMode;

    static const reflect::ClassInfo<FirebaseConfigManager>& Reflection();
};

}  // namespace bopper
