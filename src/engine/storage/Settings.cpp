// Settings on SQLite: WAL with synchronous=FULL and one autocommit per write, a cache for
// reads, and recovery from a damaged file by moving it aside.
#include "engine/storage/Settings.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolders.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace bopper {
namespace {

const char* const kFileName = "settings.db";
// Another instance of the game may hold the write lock for a moment; waiting beats failing.
const int kBusyTimeoutMs = 2000;

// Only these mean the bytes are not a usable database; anything else (locks, permissions,
// I/O) may pass, so the file is left where it is.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite reads a null text pointer as SQL NULL; an empty view must still be the empty string.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// An empty file is a valid empty database; anything else must start with SQLite's header.
bool HasDatabaseHeader(const std::string& filename) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    std::ifstream in(filename, std::ios::binary);
    if (!in) return true;  // missing or unreadable: SQLite will say which
    char header[100];
    in.read(header, sizeof header);
    std::streamsize got = in.gcount();
    if (got == 0) return true;
    return got == sizeof header && std::equal(kMagic, kMagic + sizeof kMagic, header);
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the database and its -wal/-shm companions to "<name>.damaged-<date>-<time>[-n]",
// keeping them paired so the old file can still be opened by hand. The companions go first:
// a stale -wal left beside the fresh file would be replayed into it.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& database) {
    const std::string base = database.string() + ".damaged-" + TimeStamp();
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        if (n > 1000) {
            Log::Error("Settings: no free name to move '" + database.string() + "' aside");
            return std::nullopt;
        }
        target = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) && !Exists(WithSuffix(target, "-shm"))) break;
    }

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done;
    for (std::string_view suffix : {"-wal", "-shm", ""}) {
        std::filesystem::path from = WithSuffix(database, suffix);
        if (!suffix.empty() && !Exists(from)) continue;
        std::filesystem::path to = WithSuffix(target, suffix);
        std::error_code ec;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            Log::Error("Settings: cannot move '" + from.string() + "' to '" + to.string() + "': " + ec.message());
            for (auto it = done.rbegin(); it != done.rend(); ++it) std::filesystem::rename(it->second, it->first, ec);
            return std::nullopt;
        }
        done.emplace_back(std::move(from), std::move(to));
    }
    return target;
}

}  // namespace

std::unique_ptr<Settings> Settings::OpenStore(const std::filesystem::path& folder) {
    std::unique_ptr<Settings> settings(new Settings());
    if (!DataFolders::Ensure(folder)) {
        Log::Error("Settings: the data folder '" + folder.string() +
                   "' is unusable; settings are kept in memory for this session");
        settings->ConnectInMemory();
        return settings;
    }

    const std::filesystem::path database = folder / kFileName;
    std::string reason;
    OpenResult result = settings->Connect(database.string(), reason);
    if (result == OpenResult::Damaged) {
        std::optional<std::filesystem::path> aside = MoveAside(database);
        if (!aside) {
            Log::Error("Settings: '" + database.string() + "' is damaged (" + reason +
                       ") and stays untouched; settings are kept in memory for this session");
            settings->ConnectInMemory();
            return settings;
        }
        Log::Error("Settings: '" + database.string() + "' is damaged (" + reason + "); moved it to '" +
                   aside->string() + "' and started a fresh database");
        result = settings->Connect(database.string(), reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Settings: cannot use '" + database.string() + "': " + reason +
                   "; settings are kept in memory for this session");
        settings->ConnectInMemory();
        return settings;
    }

    settings->_path = database;
    if (sqlite3_db_readonly(settings->_db, "main") == 1) {
        Log::Warning("Settings: '" + database.string() + "' is read-only; changes last only for this session");
    }
    return settings;
}

Settings::~Settings() {
    if (!_unsaved.empty() && !FlushUnsaved()) {
        Log::Error("Settings: " + std::to_string(_unsaved.size()) + " change(s) could not be saved to '" +
                   _path.string() + "' before closing");
    }
    Disconnect();
}

Settings::OpenResult Settings::Connect(const std::string& filename, std::string& reason) {
    auto fail = [&](int rc, bool schema) {
        reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Disconnect();
        _values.clear();
        // A table that exists but does not fit is as unusable as a damaged page.
        bool damaged = IsDamage(rc) || (schema && (rc & 0xff) == SQLITE_ERROR);
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    // Judged before SQLite sees the file: given bytes it cannot read, SQLite may treat the file
    // as empty and delete the -wal beside it, and the evidence would be gone before the move.
    if (filename != ":memory:" && !HasDatabaseHeader(filename)) {
        reason = "not an SQLite database";
        return OpenResult::Damaged;
    }

    int rc = sqlite3_open_v2(filename.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // FULL syncs on every commit, so a value survives a crash or a power cut.
    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);

    // Nothing is written until the file has passed every check, so a damaged one is moved
    // aside exactly as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        if (verdict.empty()) {
            const unsigned char* line = sqlite3_column_text(check, 0);
            verdict = line != nullptr ? reinterpret_cast<const char*>(line) : "?";
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc, false);
    if (verdict != "ok") {
        Disconnect();
        reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }

    // No declared type on value: each row keeps the storage class it was written with,
    // which is what tells an int from a float from a string. When the table exists this
    // writes nothing.
    rc = sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&_upsert, "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&_delete, "DELETE FROM settings WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM settings"},
        {&_select, "SELECT value FROM settings WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc, true);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(select, 0);
        std::string key(keyText != nullptr ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        auto ignore = [&](std::string_view why) {
            Log::Warning("Settings: ignoring the stored value of '" + key + "' in '" + filename + "': " + std::string(why));
        };
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < INT_MIN || v > INT_MAX) ignore("integer out of range");
                else _values.insert_or_assign(std::move(key), Value(std::in_place_type<int>, static_cast<int>(v)));
                break;
            }
            case SQLITE_FLOAT: {
                double v = sqlite3_column_double(select, 1);
                if (std::isfinite(v) && std::fabs(v) > FLT_MAX) ignore("number out of float range");
                else _values.insert_or_assign(std::move(key), Value(std::in_place_type<float>, static_cast<float>(v)));
                break;
            }
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(select, 1);
                std::string value(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                _values.insert_or_assign(std::move(key), Value(std::move(value)));
                break;
            }
            default: ignore("not an int, float or string");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, false);

    // WAL lets a write be one append and one sync. Where it is not available (some network
    // file systems) the rollback journal with FULL is just as durable, only slower.
    char* error = nullptr;
    rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        Log::Warning("Settings: cannot switch '" + filename + "' to write-ahead logging: " + (error ? error : "?"));
    }
    sqlite3_free(error);
    return OpenResult::Ok;
}

void Settings::ConnectInMemory() {
    _path.clear();
    std::string reason;
    if (Connect(":memory:", reason) != OpenResult::Ok) {
        // Without even a memory database the cache alone carries the session.
        Log::Error("Settings: cannot open an in-memory database: " + reason);
    }
}

void Settings::Disconnect() {
    for (sqlite3_stmt** stmt : {&_upsert, &_delete, &_deleteAll, &_select}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

template <typename Stored, typename Given>
bool Settings::Assign(std::string_view key, const Given& value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::in_place_type<Stored>, value));
        return true;
    }
    if (Stored* current = std::get_if<Stored>(&it->second)) {
        if (*current == value) return false;
        *current = value;
    } else {
        it->second.template emplace<Stored>(value);
    }
    return true;
}

template <typename T>
const T* Settings::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it != _values.end() ? std::get_if<T>(&it->second) : nullptr;
}

namespace {

std::vector<std::pair<std::string, std::string>>& RunOverrides() {
    static std::vector<std::pair<std::string, std::string>> overrides;
    return overrides;
}

}  // namespace

std::unique_ptr<Settings> Settings::Open(const std::filesystem::path& folder) {
    std::unique_ptr<Settings> settings = OpenStore(folder);
    if (RunOverrides().empty()) return settings;
    // The keys only: a value may be a secret.
    std::string keys;
    for (const auto& [key, value] : RunOverrides()) {
        settings->Override(key, value);
        keys += (keys.empty() ? "" : ", ") + key;
    }
    Log::Info("[Settings] | for this run, not stored: " + keys);
    return settings;
}

void Settings::OverrideForThisRun(std::vector<std::pair<std::string, std::string>> overrides) {
    std::erase_if(overrides, [](const auto& entry) { return entry.first.empty(); });
    RunOverrides() = std::move(overrides);
}

void Settings::Override(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    _overrides.insert_or_assign(std::string(key), std::string(value));
}

const std::string* Settings::OverrideOf(std::string_view key) const {
    if (_overrides.empty()) return nullptr;
    const auto it = _overrides.find(key);
    return it != _overrides.end() ? &it->second : nullptr;
}

void Settings::EndOverride(std::string_view key) {
    if (_overrides.empty()) return;
    if (const auto it = _overrides.find(key); it != _overrides.end()) _overrides.erase(it);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    if (const std::string* text = OverrideOf(key)) {
        int value = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        return ec == std::errc() && end == text->data() + text->size() ? value : defaultValue;
    }
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    if (const std::string* text = OverrideOf(key)) {
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        return ec == std::errc() && end == text->data() + text->size() && std::isfinite(value) ? value : defaultValue;
    }
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const std::string* text = OverrideOf(key)) return *text;
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) {
    EndOverride(key);
    if (Assign<int>(key, value) || _unsaved.contains(key)) WriteThrough(key);
}

void Settings::SetFloat(std::string_view key, float value) {
    EndOverride(key);
    // SQLite stores NaN as NULL, and no setting means "not a number".
    if (std::isnan(value)) {
        Log::Warning("Settings: refusing to store NaN for '" + std::string(key) + "'");
        return;
    }
    if (Assign<float>(key, value) || _unsaved.contains(key)) WriteThrough(key);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    EndOverride(key);
    if (Assign<std::string>(key, value) || _unsaved.contains(key)) WriteThrough(key);
}

bool Settings::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool Settings::UpdateInt(std::string_view key, const std::function<int(std::optional<int>)>& change) {
    EndOverride(key);
    auto cached = [&]() -> std::optional<int> {
        const int* value = Find<int>(key);
        return value != nullptr ? std::optional<int>(*value) : std::nullopt;
    };
    // A change of this key that has not reached the disk yet is newer than the disk's value.
    if (_db == nullptr || _unsaved.contains(key)) {
        Assign<int>(key, change(cached()));
        WriteThrough(key);
        return !_unsaved.contains(key);
    }

    // IMMEDIATE takes the write lock before reading (waiting out other writers with the busy
    // timeout), so no other run can change the value between this read and this write.
    auto fail = [&](const char* what) {
        Log::Error("Settings: cannot " + std::string(what) + " '" + std::string(key) + "' in '" + _path.string() +
                   "': " + sqlite3_errmsg(_db) + "; the value is kept for this session");
        Exec("ROLLBACK");
        return false;
    };
    if (!Exec("BEGIN IMMEDIATE")) {
        // The disk's value cannot be read; the cache's is the best there is, kept for a retry.
        fail("update");
        Assign<int>(key, change(cached()));
        _unsaved.emplace(key);
        return false;
    }
    std::optional<int> stored;
    BindText(_select, 1, key);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW && sqlite3_column_type(_select, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(_select, 0);
        if (v >= INT_MIN && v <= INT_MAX) stored = static_cast<int>(v);
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail("read");
        Assign<int>(key, change(cached()));
        _unsaved.emplace(key);
        return false;
    }
    Assign<int>(key, change(stored));
    if (!Persist(key)) {  // its error is in the log
        Exec("ROLLBACK");
        _unsaved.emplace(key);
        return false;
    }
    if (!Exec("COMMIT")) {
        fail("store");
        _unsaved.emplace(key);
        return false;
    }
    if (!_unsaved.empty()) FlushUnsaved();
    return true;
}

bool Settings::HasKey(std::string_view key) const { return OverrideOf(key) || _values.find(key) != _values.end(); }

void Settings::DeleteKey(std::string_view key) {
    EndOverride(key);
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    else if (!_unsaved.contains(key)) return;
    WriteThrough(key);
}

void Settings::DeleteAll() {
    _overrides.clear();
    if (_db != nullptr) {
        int rc = sqlite3_step(_deleteAll);
        sqlite3_reset(_deleteAll);
        if (rc == SQLITE_DONE) {
            _unsaved.clear();
        } else {
            Log::Error("Settings: cannot delete the settings in '" + _path.string() + "': " + sqlite3_errmsg(_db) +
                       "; they are gone for this session only");
            // Each stored key is deleted again, one by one, once the disk takes writes.
            for (const auto& entry : _values) _unsaved.insert(entry.first);
        }
    }
    _values.clear();
}

void Settings::Save() {
    if (_db == nullptr) return;
    FlushUnsaved();
    if (!IsPersistent()) return;
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Warning("Settings: checkpoint of '" + _path.string() + "' failed: " + sqlite3_errmsg(_db));
    }
}

void Settings::WriteThrough(std::string_view key) {
    if (!Persist(key)) {
        _unsaved.emplace(key);
        return;
    }
    if (!_unsaved.empty()) FlushUnsaved();
}

bool Settings::Persist(std::string_view key) {
    if (_db == nullptr) return true;
    auto it = _values.find(key);
    sqlite3_stmt* stmt = it != _values.end() ? _upsert : _delete;
    BindText(stmt, 1, key);
    if (it != _values.end()) {
        std::visit(
            [stmt](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>) sqlite3_bind_int(stmt, 2, value);
                else if constexpr (std::is_same_v<T, float>) sqlite3_bind_double(stmt, 2, static_cast<double>(value));
                else BindText(stmt, 2, value);
            },
            it->second);
    }
    int rc = sqlite3_step(stmt);
    // Reset at once so the statement holds no lock and no borrowed pointers.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        Log::Error("Settings: cannot save '" + std::string(key) + "' to '" + _path.string() + "': " + sqlite3_errmsg(_db) +
                   "; the value is kept for this session");
        return false;
    }
    if (auto unsaved = _unsaved.find(key); unsaved != _unsaved.end()) _unsaved.erase(unsaved);
    return true;
}

bool Settings::FlushUnsaved() {
    std::vector<std::string> keys(_unsaved.begin(), _unsaved.end());
    bool allSaved = true;
    for (const std::string& key : keys) allSaved = Persist(key) && allSaved;
    return allSaved;
}

}  // namespace bopper
