// LocalNotifications: the desktop's local-notification facility, which a phone's system would
// provide: channels, reminders scheduled by id, cancelling, the notification that opened the
// program (none on a desktop), and an event for reminders that come due while the game runs.
//
// Scheduled reminders live in the settings database (settings.db), in a table of their own,
// `local_notifications`, one row per id, so they outlast the run that scheduled them and
// `bopper notifications` can list them. Scheduling an id that is scheduled already replaces it.
// A store in memory (the settings could not be stored) keeps reminders for this run only.
//
// Delivery: Update (once a frame) compares the clock with the next due time, held in memory, so
// a frame with nothing due reads no table and allocates nothing. A due reminder is removed from
// the table, shown through the display (the desktop's notification service by default,
// DesktopNotifier) and then published on onNotificationReceived.
//
// Holds: its own connection to settings.db; the channels registered this run; the next due time;
// the clock (wall-clock time; tests give their own) and the display.
#pragma once

#include "engine/events/ListenerList.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace bopper {

class Settings;

// A channel's look and manners; a desktop shows every channel alike, but keeps what was asked.
struct NotificationChannel {
    enum class Importance { Low, Default, High };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
};

// One reminder, scheduled or delivered.
struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string intentData;
    std::chrono::system_clock::time_point fireTime;
};

class LocalNotifications {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Shows one reminder; one that cannot be shown is the display's to report.
    using Display = std::function<void(const LocalNotification&)>;

    // The reminders stored beside `settings` (in memory when the settings are). An empty clock
    // reads the system's. Never null: a table that cannot be used is logged, and reminders are then
    // kept in memory for this run.
    static std::unique_ptr<LocalNotifications> Open(const Settings& settings, Clock clock = {});
    // The reminders stored in the database `file`, by fire time, read without changing anything:
    // none when the file or its table does not exist; nothing (with why) when it cannot be read.
    static std::optional<std::vector<LocalNotification>> ReadStored(const std::filesystem::path& file, std::string& why);

    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    void RegisterChannel(NotificationChannel channel);
    const NotificationChannel* FindChannel(std::string_view id) const;

    void CancelAllScheduled();
    void CancelScheduled(int id);
    // Schedules `notification` under its id, replacing the one scheduled under it.
    void SendNotificationWithExplicitId(const LocalNotification& notification);
    // The notification the program was opened from: none on a desktop.
    std::optional<LocalNotification> GetLastNotificationIntent() const { return std::nullopt; }
    // Takes a shown notification off the screen: a desktop's notification service lets them expire.
    void CancelDisplayed(int id);

    // Scheduled reminders, by fire time then id.
    std::vector<LocalNotification> Scheduled() const;
    // The earliest fire time scheduled, if any.
    std::optional<std::chrono::system_clock::time_point> NextDue() const;

    // Once a frame: delivers the reminders that have come due (see above).
    void Update();

    std::chrono::system_clock::time_point Now() const { return _clock(); }
    // Empty: reminders are not shown, only published.
    void SetDisplay(Display display) { _display = std::move(display); }
    bool IsPersistent() const { return _persistent; }

    // Each reminder delivered while the game runs, after it was shown.
    ListenerList<void(const LocalNotification&)> onNotificationReceived;

private:
    LocalNotifications() = default;
    bool Connect(const std::string& file, int flags, std::string& why);
    bool Exec(const char* sql, std::string_view what);
    void RefreshNextDue();
    void Deliver();
    static std::vector<LocalNotification> ReadAll(sqlite3* db, const char* sql, std::int64_t bound);

    sqlite3* _db = nullptr;
    bool _persistent = false;
    Clock _clock;
    Display _display;
    std::vector<NotificationChannel> _channels;
    // Seconds since the epoch of the earliest scheduled reminder; the largest value when none.
    std::int64_t _nextDue = INT64_MAX;
};

}  // namespace bopper
