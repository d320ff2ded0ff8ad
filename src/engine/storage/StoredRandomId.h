// StoredRandomId: an identifier made of random bytes the first time it is asked for and kept in
// the settings under its key from then on — the game's way to tell one installation from another
// without reading anything of the machine or its owner.
#pragma once

#include <string>
#include <string_view>

namespace bopper {

class Settings;

// The id stored under `key`; when there is none (or it is not one of ours), 32 lower-case hex
// digits from the system's random source, stored and saved at once.
std::string StoredRandomId(Settings& settings, std::string_view key);

}  // namespace bopper
