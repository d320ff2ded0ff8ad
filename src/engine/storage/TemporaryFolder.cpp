// Unique folder creation with mkdtemp and removal on destruction.
#include "engine/storage/TemporaryFolder.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace bopper {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp picks the name and creates the folder in one step, so two runs never share one.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::Error("TemporaryFolder: cannot create '" + pattern + "': " + std::strerror(errno));
        return;
    }
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() { Remove(); }

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept : _path(std::exchange(other._path, {})) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    if (this != &other) {
        Remove();
        _path = std::exchange(other._path, {});
    }
    return *this;
}

void TemporaryFolder::Remove() noexcept {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
    if (ec) Log::Warning("TemporaryFolder: cannot remove '" + _path.string() + "': " + ec.message());
    _path.clear();
}

}  // namespace bopper
