// `bopper songs`: the songs a run can play, one a line with the difficulties it has.
#pragma once

#include <filesystem>

namespace bopper {

struct SongsOptions {
    std::filesystem::path assets;
    std::filesystem::path generatedAssets;  // may be empty
};

// Prints "Song: easy normal hard" lines; the exit code is 0, or 1 when there is no song at all.
int Songs(const SongsOptions& options);

}  // namespace bopper
