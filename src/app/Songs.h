// `bopper songs`: the songs a run can play, one a line with the difficulties it has, then the
// song-selection and story lists as the start-up builds them on a first start (the remote
// configuration fetched from the setting "remoteConfig.url", else the built-in one).
#pragma once

#include <filesystem>

namespace bopper {

struct SongsOptions {
    std::filesystem::path assets;
    std::filesystem::path generatedAssets;  // may be empty
};

// Prints "Song: easy normal hard" lines, a blank line, then "Song selection, in menu order:"
// ("  Title (Week label)", " locked" for a song that needs unlocking) and "Story weeks:"
// ("  Title: Song Song Song"). The exit code is 0, or 1 when there is no song chart at all.
int Songs(const SongsOptions& options);

}  // namespace bopper
