// Settings: the game's stored key-value settings (int, float, string) on SQLite, in
// settings.db of the persistent data folder. Reads come from a cache loaded at open;
// every write goes straight to disk and is durable when the setter returns. Several runs
// may share one data folder: a value changed from what it was (a count) goes through
// UpdateInt, which reads and writes it in one transaction. One store is used from one
// thread; other threads and processes open their own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bopper {

class Settings {
public:
    // Never null. An unusable folder gives an in-memory store (error logged); a damaged
    // database is moved aside under a dated name and a fresh one started (error logged).
    // The overrides for this run (OverrideForThisRun) are in place on every store opened.
    static std::unique_ptr<Settings> Open(const std::filesystem::path& folder);

    // Values that every store opened from now on in this process reads in place of what is
    // stored, without storing them (the command line's --set KEY=VALUE). A value is kept as text
    // and read as the type asked for: one that does not read as that type gives the default. A
    // write or deletion of the key in a store ends its override there (the run's own change is
    // stored and wins). Each entry: a key that is not empty, and its value.
    static void OverrideForThisRun(std::vector<std::pair<std::string, std::string>> overrides);
    // This store only.
    void Override(std::string_view key, std::string_view value);

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // A key holds one type; reading it as another type gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setting a key of another type replaces it. A NaN float is refused with a warning.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Reads the integer stored under `key` from the database itself (another run may have
    // changed it since this store was opened; absent or not an integer: nothing), stores
    // change(it) and caches it, in one transaction that no other connection can interleave.
    // False (error logged) when the database did not take it: the value is kept for this
    // session and written again with the next write, as for a setter.
    bool UpdateInt(std::string_view key, const std::function<int(std::optional<int>)>& change);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes are durable already; this retries any write that failed and checkpoints the log.
    void Save();

    // True while a change has not reached the database (a write failed and waits for a retry).
    bool HasUnsavedChanges() const { return !_unsaved.empty(); }

    // Empty when the store lives in memory.
    std::filesystem::path DatabasePath() const { return _path; }
    bool IsPersistent() const { return !_path.empty(); }

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    template <typename T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Damaged, Unavailable };

    Settings() = default;
    static std::unique_ptr<Settings> OpenStore(const std::filesystem::path& folder);
    // The override of `key`, if any; erased by EndOverride on a write.
    const std::string* OverrideOf(std::string_view key) const;
    void EndOverride(std::string_view key);

    OpenResult Connect(const std::string& filename, std::string& reason);
    void ConnectInMemory();
    void Disconnect();

    // Puts the value in the cache; true if the cached value changed.
    template <typename Stored, typename Given>
    bool Assign(std::string_view key, const Given& value);
    template <typename T>
    const T* Find(std::string_view key) const;
    void WriteThrough(std::string_view key);
    bool Persist(std::string_view key);
    bool FlushUnsaved();
    bool Exec(const char* sql);

    KeyMap<Value> _values;
    KeyMap<std::string> _overrides;
    // Keys whose last write failed; their cached state is written again on the next
    // successful write, on Save and on close, so a passing disk fault loses nothing.
    KeySet _unsaved;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _select = nullptr;
};

}  // namespace bopper
