// FileVersionManager: the content loader's version index — which version (and how many bytes) of
// each cached download is on the device — kept in one JSON file, "sys"/"version.json".
//
// Holds: `files` (the stored entries, in the order they were first written) and `versionMap`
// (id → entry). Writes and deletes schedule one save for the loader's next step, however many
// come in a frame. An index file that cannot be read starts an empty index, and nothing is lost:
// the unreadable file and the cached files it described are moved aside, not deleted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace com::vellum {

struct FileVersion {
    std::string id;
    int version = 0;
    // The cached file's length in bytes; -1 when the entry did not record it.
    std::int64_t size = -1;
};

class FileVersionManager {
public:
    // `root` is the persistent data folder; `scheduleSave` runs a callback once in the next step
    // (the loader's CallNextFrame).
    FileVersionManager(std::filesystem::path root, std::function<void(FileVersionManager&)> scheduleSave);

    std::vector<FileVersion> files;
    std::unordered_map<std::string, std::size_t> versionMap;  // id → index into `files`

    void Load();
    void BuildCache();
    // -1 if there is no entry.
    int GetVersion(const std::string& id) const;
    // The entry, or nothing.
    const FileVersion* Find(const std::string& id) const;
    bool Write(const std::string& id, int version, std::int64_t size = -1);
    bool Delete(const std::string& id);
    void Save();

    std::filesystem::path IndexPath() const;

    // The entries of an index document; nothing when it is not one (not JSON, no "files" array,
    // an entry without a text "id" or an integer "version", a negative "size").
    static std::optional<std::vector<FileVersion>> Parse(std::string_view text);
    // The compact document Save writes.
    static std::string Serialize(const std::vector<FileVersion>& files);

private:
    void SetAside(const std::filesystem::path& path);

    std::filesystem::path _root;
    std::function<void(FileVersionManager&)> _scheduleSave;
};

}  // namespace com::vellum
