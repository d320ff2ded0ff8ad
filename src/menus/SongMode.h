// SongMode: one song listed by the remote configuration (member "songMode"): which catalogue
// song, the title to show, and whether it is playable without unlocking.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper {

struct SongMode {
    std::string Id;
    std::string Title;
    bool IsUnlock = false;

    static const reflect::ClassInfo<SongMode>& Reflection();
};

}  // namespace bopper
