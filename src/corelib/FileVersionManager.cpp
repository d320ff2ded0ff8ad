// FileVersionManager: reading, writing and setting aside the content cache's version index.
#include "corelib/FileVersionManager.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace com::vellum {

namespace fs = std::filesystem;
using bopper::Log;

// Keeps the list of cached versions in memory, with a map from id to list position, and stores the
// list as JSON. Load() fills the list and BuildCache() derives the map from it. Write() and
// Delete() then change both together and call the injected scheduler, which is expected to lead to
// Save(). Because the map holds positions, whatever reorders the list has to rebuild it.
FileVersionManager::FileVersionManager(fs::path root, std::function<void(FileVersionManager&)> scheduleSave)
    : _root(std::move(root)), _scheduleSave(std::move(scheduleSave)) {}

fs::path FileVersionManager::IndexPath() const { return _root / "sys" / "version.json"; }

std::optional<std::vector<FileVersion>> FileVersionManager::Parse(std::string_view text) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto list = doc.find("files");
    if (list == doc.end() || !list->is_array()) return std::nullopt;
    std::vector<FileVersion> out;
    out.reserve(list->size());
    for (const nlohmann::json& entry : *list) {
        // One bad entry rejects the whole document, so Load() does not continue with part of an
        // index.
        if (!entry.is_object()) return std::nullopt;
        const auto id = entry.find("id");
        const auto version = entry.find("version");
        if (id == entry.end() || !id->is_string() || version == entry.end() || !version->is_number_integer()) return std::nullopt;
        // Read at 64 bits so that the range test can see what an int cannot hold: 2147483648 is
        // refused.
        const auto v = version->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        FileVersion file{id->get<std::string>(), static_cast<int>(v), -1};
        if (const auto size = entry.find("size"); size != entry.end()) {
            if (!size->is_number_integer() || size->get<std::int64_t>() < 0) return std::nullopt;
            file.size = size->get<std::int64_t>();
        }
        out.push_back(std::move(file));
    }
    return out;
}

std::string FileVersionManager::Serialize(const std::vector<FileVersion>& files) {
    nlohmann::json list = nlohmann::json::array();
    for (const FileVersion& f : files) {
        nlohmann::json entry = {{"id", f.id}, {"version", f.version}};
        // An unrecorded size is left out, since Parse() refuses a negative one and would reject
        // the whole index with it.
        if (f.size >= 0) entry["size"] = f.size;
        list.push_back(std::move(entry));
    }
    return nlohmann::json{{"files", std::move(list)}}.dump();
}

void FileVersionManager::Load() {
    files.clear();
    const fs::path path = IndexPath();
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in && !in.bad()) {
            if (auto parsed = Parse(text.str())) {
                files = std::move(*parsed);
                BuildCache();
                return;
            }
        }
        Log::Warning("[Loader] | FileVersionManager | Load | version.json is unreadable: starting an empty cache");
        SetAside(path);
    }
    // Files that no index describes would be taken for fresh downloads' leftovers: keep them apart.
    const fs::path data = _root / "data1";
    // Reached when the index is absent or was unreadable. An empty folder stays where it is.
    if (fs::is_directory(data, ec) && !fs::is_empty(data, ec)) SetAside(data);
    BuildCache();
}

// Moves `path` to the first free "<name>.aside-N" beside it.
void FileVersionManager::SetAside(const fs::path& path) {
    std::error_code ec;
    // Names already taken are stepped over: with ".aside-1" present the move goes to ".aside-2". A
    // failed rename is logged and not tried under another number.
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path;
        target += ".aside-" + std::to_string(n);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) Log::Warning("[Loader] | FileVersionManager | could not move " + path.string() + " aside: " + ec.message());
        else Log::Warning("[Loader] | FileVersionManager | kept " + path.string() + " aside as " + target.string());
        return;
    }
}

void FileVersionManager::BuildCache() {
    versionMap.clear();
    // A repeated id (only in a hand-edited file) keeps its last entry.
    std::vector<FileVersion> unique;
    unique.reserve(files.size());
    for (FileVersion& f : files) {
        // try_emplace copies the id before the entry is moved, and returns the existing position
        // for a repeat. Entries a(1), b(1), a(2) become a(2), b(1), with a at 0 and b at 1.
        auto [it, added] = versionMap.try_emplace(f.id, unique.size());
        if (added) unique.push_back(std::move(f));
        else unique[it->second] = std::move(f);
    }
    files = std::move(unique);
}

int FileVersionManager::GetVersion(const std::string& id) const {
    const FileVersion* f = Find(id);
    return f ? f->version : -1;
}

const FileVersion* FileVersionManager::Find(const std::string& id) const {
    const auto it = versionMap.find(id);
    // The pointer leads into `files`, so it must not be kept across a Write(), Delete() or Load().
    return it == versionMap.end() ? nullptr : &files[it->second];
}

bool FileVersionManager::Write(const std::string& id, int version, std::int64_t size) {
    if (const auto it = versionMap.find(id); it != versionMap.end()) {
        files[it->second].version = version;
        files[it->second].size = size;
    } else {
        // The size before the push is the position the new entry is about to take.
        versionMap.emplace(id, files.size());
        files.push_back({id, version, size});
    }
    if (_scheduleSave) _scheduleSave(*this);
    return true;
}

bool FileVersionManager::Delete(const std::string& id) {
    const auto it = versionMap.find(id);
    if (it == versionMap.end()) return false;
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts the later entries down: removing b from a, b, c moves c from 2 to 1, so the
    // old positions no longer hold.
    BuildCache();
    if (_scheduleSave) _scheduleSave(*this);
    return true;
}

void FileVersionManager::Save() {
    const fs::path path = IndexPath();
    std::error_code ec;
    // An error here is not examined; a missing folder shows up as a failed write below.
    fs::create_directories(path.parent_path(), ec);
    // Written beside and renamed over, so a crash mid-write never leaves half an index.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Serialize(files);
        if (!out) {
            Log::Warning("[Loader] | FileVersionManager | Save | could not write " + temp.string());
            return;
        }
    }
    // The scope above has closed the stream by now, so the file is complete on disk before it
    // takes the index's name.
    fs::rename(temp, path, ec);
    if (ec) Log::Warning("[Loader] | FileVersionManager | Save | could not replace " + path.string() + ": " + ec.message());
}

}  // namespace com::vellum
