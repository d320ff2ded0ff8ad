// Resolution order of the data folders and their creation.
#include "engine/storage/DataFolders.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace bopper {
namespace {

const char* const kAppFolder = "bopper";

// An unset and an empty variable mean the same; the XDG rules also ignore relative values.
std::filesystem::path FromEnvironment(const char* name, bool requireAbsolute) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    if (requireAbsolute && !path.is_absolute()) return {};
    return path;
}

// A relative override is taken from the working directory at start-up, so a later
// change of directory cannot move the save files.
std::filesystem::path Anchored(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

}  // namespace

std::filesystem::path DataFolders::ResolvePersistent(const std::filesystem::path& overrideFolder) {
    if (!overrideFolder.empty()) return Anchored(overrideFolder);
    if (auto dir = FromEnvironment("BOPPER_DATA_DIR", false); !dir.empty()) return Anchored(dir);
    if (auto xdg = FromEnvironment("XDG_DATA_HOME", true); !xdg.empty()) return xdg / kAppFolder;
    if (auto home = FromEnvironment("HOME", true); !home.empty()) return home / ".local" / "share" / kAppFolder;
    // No home at all (a bare service account): the working directory is the only place left.
    Log::Warning("DataFolders: neither BOPPER_DATA_DIR, XDG_DATA_HOME nor HOME is set; using ./bopper-data");
    return Anchored("bopper-data");
}

std::filesystem::path DataFolders::ResolveTemporary() {
    if (auto xdg = FromEnvironment("XDG_CACHE_HOME", true); !xdg.empty()) return xdg / kAppFolder;
    if (auto home = FromEnvironment("HOME", true); !home.empty()) return home / ".cache" / kAppFolder;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return temp / kAppFolder;
}

bool DataFolders::Ensure(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error("DataFolders: no folder given");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("DataFolders: cannot create '" + folder.string() + "': " + ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("DataFolders: '" + folder.string() + "' exists but is not a folder");
        return false;
    }
    return true;
}

DataFolder DataFolders::Persistent(const std::filesystem::path& overrideFolder) {
    DataFolder result{ResolvePersistent(overrideFolder), false};
    result.ready = Ensure(result.path);
    return result;
}

DataFolder DataFolders::Temporary() {
    DataFolder result{ResolveTemporary(), false};
    result.ready = Ensure(result.path);
    return result;
}

}  // namespace bopper
