// DeveloperLog: lines meant for developers only, a layer's notes on its own workings that say
// nothing a player can act on. Every sink (the log file) gets them as Log::Write would; the
// console shows them only while it shows everything, so a player's terminal (warnings and errors)
// keeps to what the player must know. A developer's error is still shown like any error.
#pragma once

#include "engine/log/Log.h"

#include <string_view>

namespace bopper {

void WriteForDevelopers(LogLevel level, std::string_view message);

}  // namespace bopper
