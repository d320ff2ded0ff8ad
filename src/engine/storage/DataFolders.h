// DataFolders: where the game keeps its persistent data and its temporary files.
#pragma once

#include <filesystem>

namespace bopper {

struct DataFolder {
    std::filesystem::path path;
    // False when the folder could not be made; the error is already in the log.
    bool ready = false;
};

class DataFolders {
public:
    // Persistent folder, first that applies: overrideFolder (the app's --data-dir), $BOPPER_DATA_DIR,
    // $XDG_DATA_HOME/bopper, $HOME/.local/share/bopper. Empty variables count as unset.
    static std::filesystem::path ResolvePersistent(const std::filesystem::path& overrideFolder = {});
    // Temporary folder: $XDG_CACHE_HOME/bopper, $HOME/.cache/bopper, else <system temp>/bopper.
    static std::filesystem::path ResolveTemporary();

    // Creates the folder and its parents if missing. False, with an error in the log, if it
    // cannot be made or exists as something other than a folder.
    static bool Ensure(const std::filesystem::path& folder);

    // Resolve, then Ensure.
    static DataFolder Persistent(const std::filesystem::path& overrideFolder = {});
    static DataFolder Temporary();
};

}  // namespace bopper
