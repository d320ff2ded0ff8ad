// LocalPushService: the game's reminder notifications, a scene-persistent single instance. Once
// initialised it has registered its channel and cancelled every reminder scheduled before, and
// each time the game goes to the background it schedules the three reminders below (fixed ids,
// so each pause replaces the reminders of the one before). Resuming cancels nothing: only the
// next start's Init does, so a player who comes back gets no stale reminder.
//
// Holds: the texts' table; the platform's notifications (owned; none until given, and then every
// call is skipped with one warning); the channel id. Subscribes to the platform's received
// notifications (logged). Update lets the platform deliver what has come due.
#pragma once

#include "engine/device/LocalNotifications.h"
#include "framework/SingletonMono.h"
#include "services/LocalizationNitification.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bopper {

class LocalPushService : public GFramework::Utils::SingletonMono<LocalPushService> {
public:
    using SystemTime = std::chrono::system_clock::time_point;

    LocalizationNitification localizationNotification;
    std::string CHANNEL_ID;
    // Reserved ids, not used.
    int ID_DAILY_1 = 1;
    int ID_DAILY_2 = 2;
    int ID_DAILY_3 = 3;
    int ID_DAILY_4 = 4;
    int ID_DAILY_5 = 5;
    int ID_8h = 6;
    int ID_12h = 7;
    int ID_72h = 8;
    bool isInited = false;

    // Channel registered by Init.
    static constexpr std::string_view kChannelName = "Copper Meadow";
    static constexpr std::string_view kChannelDescription = "Generic notifications";
    static constexpr std::string_view kSmallIcon = "icon_small";

    // Once: the table replaced by `config` when given, every scheduled reminder cancelled, the
    // channel registered, the received event subscribed (never twice), and the notification the
    // game was opened from taken off the screen. A later call does nothing.
    void Init(const std::optional<LocalizationNitification>& config = std::nullopt);
    // Logs "CreateNotification -> Title: {0} Text: {1}, fireTime: {2}" (local time,
    // dd/MM/yyyy HH:mm:ss) and schedules the reminder under `id` on CHANNEL_ID.
    void CreateNotification(int id, const std::string& title, const std::string& content, SystemTime fireTime,
                            const std::string& data);
    // The first entry of the table with exactly this id; null when none.
    const LocalizationNotiData* GetLocalizationNotification(std::string_view id) const;

    void SetPlatform(std::unique_ptr<LocalNotifications> platform) { _platform = std::move(platform); }
    LocalNotifications* Platform() const { return _platform.get(); }

    // "dd/MM/yyyy HH:mm:ss" in local time.
    static std::string FormatFireTime(SystemTime time);

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnNotificationReceived(const LocalNotification& notification);
    // The platform, or null with one warning for the service's life.
    LocalNotifications* PlatformOrWarn();

    std::unique_ptr<LocalNotifications> _platform;
    bool _warnedNoPlatform = false;
};

}  // namespace bopper
