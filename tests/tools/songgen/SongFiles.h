// The built-in song descriptions of assets/songs, loaded once for the tests.
#pragma once

#include "SongGenerator.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace songgen::test {

// Loads the descriptions on the first call and returns the same list afterwards, so references and
// pointers into it stay valid. Files are sorted because directory order is unspecified. One that
// fails to load is skipped without a message, so a count check is needed to notice it.
inline const std::vector<SongDescription>& BuiltInSongs() {
    static const std::vector<SongDescription> songs = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BOPPER_ASSETS) / "songs"))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<SongDescription> loaded;
        for (const auto& file : files) {
            std::string error;
            if (auto d = SongGenerator::Load(file, error)) loaded.push_back(std::move(*d));
        }
        return loaded;
    }();
    return songs;
}

}  // namespace songgen::test
