// LocalNotifications: the reminders' table in settings.db (parameterised statements only), the
// next due time kept in memory, and delivery through the display.
#include "engine/device/LocalNotifications.h"

#include "engine/device/DesktopNotifier.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

namespace bopper {
namespace {

using SystemTime = std::chrono::system_clock::time_point;

// Another run may hold the write lock for a moment; waiting beats failing.
constexpr int kBusyTimeoutMs = 2000;

// The primary key on id is what lets a second reminder with the same id replace the first. An
// existing table is left as it is, so this can run at each opening.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS local_notifications (id INTEGER PRIMARY KEY NOT NULL, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, intent_data TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL)";
// This order is a contract: ReadAll reads the columns by position 0 to 6 and the insert binds them
// as ?1 to ?7, so a change here must be made in both.
constexpr const char* kColumns = "id, channel, title, text, small_icon, intent_data, fire_time";

// Drops the fraction, so 10.9 s becomes 10. Due times and the current time both pass through here
// and are compared in whole seconds.
std::int64_t Seconds(SystemTime time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

SystemTime FromSeconds(std::int64_t seconds) { return SystemTime(std::chrono::seconds(seconds)); }

// A default string_view has a null pointer, which SQLite would bind as NULL and the NOT NULL
// columns would refuse; "" stores an empty text instead. The length is passed because a view need
// not end in a zero, and SQLITE_TRANSIENT makes SQLite take its own copy.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, since fetching may convert the value and change its
// size.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// One statement, prepared, run and finalised.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    // A failed prepare leaves the pointer null, which sqlite3_finalize accepts and ignores.
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _rc == SQLITE_OK && _stmt != nullptr; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

}  // namespace

// Tries the settings database first and falls back to one in memory, so the other methods run the
// same SQL either way. If both fail, an object is still returned.
std::unique_ptr<LocalNotifications> LocalNotifications::Open(const Settings& settings, Clock clock) {
    std::unique_ptr<LocalNotifications> made(new LocalNotifications());
    made->_clock = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
    made->_display = DesktopNotifier::Display();
    std::string why;
    if (settings.IsPersistent()) {
        const std::string file = settings.DatabasePath().string();
        if (made->Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) &&
            made->Exec(kCreate, "make the reminders' table")) {
            made->_persistent = true;
        } else {
            Log::Error("[LocalNotifications] | the reminders cannot be stored in '" + file + "' (" + why +
                       "); they are kept in memory for this run");
            // The handle must be closed and cleared here, because the fallback's Connect
            // overwrites `_db`.
            sqlite3_close_v2(made->_db);
            made->_db = nullptr;
        }
    }
    // Also reached when the settings themselves are not persistent. A memory database lasts as
    // long as its connection.
    if (!made->_persistent) {
        if (!made->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) ||
            !made->Exec(kCreate, "make the reminders' table")) {
            Log::Error("[LocalNotifications] | no reminder can be kept: " + why);
        }
    }
    // Picks up reminders stored by an earlier run; any already overdue are then delivered by the
    // first Update.
    made->RefreshNextDue();
    return made;
}

// Reads a file without creating or changing it. A missing file or table gives an empty list;
// nullopt, with `why` filled, means the database could not be opened or its table list could not
// be queried.
std::optional<std::vector<LocalNotification>> LocalNotifications::ReadStored(const std::filesystem::path& file,
                                                                             std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::vector<LocalNotification>{};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        // SQLite can hand back a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::optional<std::vector<LocalNotification>> result;
    {
        // Looked up first because selecting from a missing table would fail to prepare and be
        // reported as an error.
        Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'local_notifications'");
        if (!exists.Ok()) {
            why = sqlite3_errmsg(db);
        } else if (sqlite3_step(exists.Get()) != SQLITE_ROW) {
            result.emplace();  // no reminder was ever scheduled here
        } else {
            const std::string sql = std::string("SELECT ") + kColumns +
                                    " FROM local_notifications WHERE fire_time <= ?1 ORDER BY fire_time, id";
            // ReadAll needs a bound for ?1; the largest 64-bit value lets every row through.
            result = ReadAll(db, sql.c_str(), INT64_MAX);
        }
    }
    sqlite3_close_v2(db);
    return result;
}

LocalNotifications::~LocalNotifications() { sqlite3_close_v2(_db); }

// On failure `_db` is null again, which is the state the other methods test for before touching
// the database.
bool LocalNotifications::Connect(const std::string& file, int flags, std::string& why) {
    if (sqlite3_open_v2(file.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        why = _db != nullptr ? sqlite3_errmsg(_db) : "cannot open";
        sqlite3_close_v2(_db);
        _db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    return true;
}

bool LocalNotifications::Exec(const char* sql, std::string_view what) {
    if (_db == nullptr) return false;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("[LocalNotifications] | cannot " + std::string(what) + ": " + sqlite3_errmsg(_db));
    return false;
}

// An id already present is overwritten in its place, so the list holds one entry per id.
void LocalNotifications::RegisterChannel(NotificationChannel channel) {
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    auto it = std::find_if(_channels.begin(), _channels.end(), same);
    if (it != _channels.end()) *it = std::move(channel);
    else _channels.push_back(std::move(channel));
}

const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) const {
    for (const NotificationChannel& c : _channels)
        if (c.id == id) return &c;
    return nullptr;
}

void LocalNotifications::CancelAllScheduled() {
    // The due time is read again whether or not the delete worked, so it follows what the table
    // really holds.
    Exec("DELETE FROM local_notifications", "cancel the scheduled reminders");
    RefreshNextDue();
}

void LocalNotifications::CancelScheduled(int id) {
    if (_db == nullptr) return;
    Statement remove(_db, "DELETE FROM local_notifications WHERE id = ?1");
    // Deleting an id that is not scheduled also ends in SQLITE_DONE, so it logs nothing.
    if (!remove.Ok() || sqlite3_bind_int(remove.Get(), 1, id) != SQLITE_OK || sqlite3_step(remove.Get()) != SQLITE_DONE)
        Log::Error("[LocalNotifications] | cannot cancel reminder " + std::to_string(id) + ": " + sqlite3_errmsg(_db));
    RefreshNextDue();
}

// An unregistered channel brings a warning, but the reminder is stored all the same. A fire time
// already past is accepted too and falls due at the next Update.
void LocalNotifications::SendNotificationWithExplicitId(const LocalNotification& n) {
    if (_db == nullptr) return;
    if (!FindChannel(n.channelId))
        Log::Warning("[LocalNotifications] | reminder " + std::to_string(n.id) +
                     " is sent on a channel that was not registered");
    const std::string sql = std::string("INSERT OR REPLACE INTO local_notifications (") + kColumns +
                            ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
    Statement insert(_db, sql.c_str());
    bool ok = insert.Ok();
    sqlite3_stmt* s = insert.Get();
    // The chain stops at the first failure, so the insert runs only once all seven values are
    // bound.
    ok = ok && sqlite3_bind_int(s, 1, n.id) == SQLITE_OK && BindText(s, 2, n.channelId) == SQLITE_OK &&
         BindText(s, 3, n.title) == SQLITE_OK && BindText(s, 4, n.text) == SQLITE_OK &&
         BindText(s, 5, n.smallIcon) == SQLITE_OK && BindText(s, 6, n.intentData) == SQLITE_OK &&
         sqlite3_bind_int64(s, 7, Seconds(n.fireTime)) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    if (!ok) {
        Log::Error("[LocalNotifications] | cannot schedule reminder " + std::to_string(n.id) + ": " + sqlite3_errmsg(_db));
        return;
    }
    // The one it replaced may have been the next due.
    RefreshNextDue();
}

void LocalNotifications::CancelDisplayed(int id) {
    (void)id;  // nothing shown stays on a desktop once it expires
}

std::vector<LocalNotification> LocalNotifications::Scheduled() const {
    if (_db == nullptr) return {};
    const std::string sql =
        std::string("SELECT ") + kColumns + " FROM local_notifications WHERE fire_time <= ?1 ORDER BY fire_time, id";
    return ReadAll(_db, sql.c_str(), INT64_MAX);
}

// INT64_MAX stands for "nothing scheduled" and must not be turned into a time.
std::optional<SystemTime> LocalNotifications::NextDue() const {
    if (_nextDue == INT64_MAX) return std::nullopt;
    return FromSeconds(_nextDue);
}

// `sql` must select kColumns in their order and hold one parameter, ?1, for `bound`. If a step
// fails midway, the error is logged and the rows read so far are returned.
std::vector<LocalNotification> LocalNotifications::ReadAll(sqlite3* db, const char* sql, std::int64_t bound) {
    std::vector<LocalNotification> found;
    Statement select(db, sql);
    if (!select.Ok() || sqlite3_bind_int64(select.Get(), 1, bound) != SQLITE_OK) {
        Log::Error(std::string("[LocalNotifications] | cannot read the reminders: ") + sqlite3_errmsg(db));
        return found;
    }
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        LocalNotification n;
        n.id = sqlite3_column_int(s, 0);
        n.channelId = ColumnText(s, 1);
        n.title = ColumnText(s, 2);
        n.text = ColumnText(s, 3);
        n.smallIcon = ColumnText(s, 4);
        n.intentData = ColumnText(s, 5);
        n.fireTime = FromSeconds(sqlite3_column_int64(s, 6));
        found.push_back(std::move(n));
    }
    if (rc != SQLITE_DONE) Log::Error(std::string("[LocalNotifications] | cannot read the reminders: ") + sqlite3_errmsg(db));
    return found;
}

// Must run after each change to the table, since Update looks at this cached value and not at the
// database.
void LocalNotifications::RefreshNextDue() {
    _nextDue = INT64_MAX;
    if (_db == nullptr) return;
    Statement earliest(_db, "SELECT MIN(fire_time) FROM local_notifications");
    // MIN over an empty table still returns one row, holding NULL. The type check keeps that from
    // being read as 0, which would count as due at once.
    if (earliest.Ok() && sqlite3_step(earliest.Get()) == SQLITE_ROW &&
        sqlite3_column_type(earliest.Get(), 0) == SQLITE_INTEGER)
        _nextDue = sqlite3_column_int64(earliest.Get(), 0);
}

void LocalNotifications::Update() {
    // With nothing scheduled, even the clock is not read. For a due time of 100, a clock at 99.9 s
    // counts as 99 and waits; at 100 delivery starts.
    if (_nextDue == INT64_MAX || Seconds(_clock()) < _nextDue) return;
    Deliver();
}

void LocalNotifications::Deliver() {
    // One reading serves both the select and the delete. With a second, later reading, a reminder
    // falling due in between could be deleted without having been read.
    const std::int64_t now = Seconds(_clock());
    const std::string sql =
        std::string("SELECT ") + kColumns + " FROM local_notifications WHERE fire_time <= ?1 ORDER BY fire_time, id";
    std::vector<LocalNotification> due = ReadAll(_db, sql.c_str(), now);
    // Removed before anyone hears of them, so a listener that schedules anew is not undone and a
    // fault while showing never delivers one twice.
    Statement remove(_db, "DELETE FROM local_notifications WHERE fire_time <= ?1");
    if (!remove.Ok() || sqlite3_bind_int64(remove.Get(), 1, now) != SQLITE_OK || sqlite3_step(remove.Get()) != SQLITE_DONE) {
        Log::Error(std::string("[LocalNotifications] | cannot remove the delivered reminders: ") + sqlite3_errmsg(_db));
        // Not delivered either: trying again every frame would show them again and again.
        _nextDue = INT64_MAX;
        return;
    }
    // Done before the callbacks, so a listener that asks for NextDue no longer sees the reminders
    // being delivered.
    RefreshNextDue();
    // Walks a local copy, so listeners may schedule or cancel without disturbing the loop; a
    // reminder cancelled by one of them is still delivered if it is in this batch.
    for (const LocalNotification& n : due) {
        if (_display) _display(n);
        onNotificationReceived.Invoke(n);
    }
}

}  // namespace bopper
