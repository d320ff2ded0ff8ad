// LocalPushService: Init, the reminders scheduled at each pause, and their log lines.
#include "services/LocalPushService.h"

#include "engine/log/Log.h"

#include <ctime>

namespace bopper {
namespace {

// Ties a text's id in the table to the notification id it is scheduled under and its delay from
// the pause.
struct Reminder {
    const char* textId;
    // A pointer to member, because the ids are fields of the service: the value is read at each
    // pause, not fixed in this table.
    int LocalPushService::*id;
    std::chrono::hours after;
};

// In the order they are scheduled.
constexpr Reminder kReminders[] = {
    {"noti_8_hours", &LocalPushService::ID_8h, std::chrono::hours(8)},
    {"noti_12_hours", &LocalPushService::ID_12h, std::chrono::hours(12)},
    {"noti_72_hours", &LocalPushService::ID_72h, std::chrono::hours(72)},
};

}  // namespace

void LocalPushService::Init(const std::optional<LocalizationNitification>& config) {
    if (isInited) return;
    if (config) localizationNotification = *config;
    if (LocalNotifications* platform = PlatformOrWarn()) {
        platform->CancelAllScheduled();
        NotificationChannel channel;
        channel.id = CHANNEL_ID;
        channel.name = kChannelName;
        channel.description = kChannelDescription;
        channel.importance = NotificationChannel::Importance::Default;
        platform->RegisterChannel(std::move(channel));
        auto listener = Listener<&LocalPushService::OnNotificationReceived>();
        // Removing first keeps a single subscription; a second one would log each received
        // notification twice.
        platform->onNotificationReceived.Remove(listener);
        platform->onNotificationReceived.Add(listener);
        if (auto opened = platform->GetLastNotificationIntent()) platform->CancelDisplayed(opened->id);
    }
    // Set even without a platform, and a later Init returns at once. SetPlatform therefore has to
    // come before Init for the channel and the listener to be registered.
    isInited = true;
}

void LocalPushService::CreateNotification(int id, const std::string& title, const std::string& content,
                                          SystemTime fireTime, const std::string& data) {
    // Written before the platform is checked, so the line alone does not prove that anything was
    // scheduled.
    Log::Info("CreateNotification -> Title: " + title + " Text: " + content + ", fireTime: " + FormatFireTime(fireTime));
    LocalNotifications* platform = PlatformOrWarn();
    if (!platform) return;
    LocalNotification notification;
    notification.id = id;
    notification.channelId = CHANNEL_ID;
    notification.title = title;
    notification.text = content;
    notification.smallIcon = kSmallIcon;
    notification.intentData = data;
    notification.fireTime = fireTime;
    platform->SendNotificationWithExplicitId(notification);
}

// The result points into localizationNotification, so it must not be kept across a change of the
// table, such as the one Init makes.
const LocalizationNotiData* LocalPushService::GetLocalizationNotification(std::string_view id) const {
    for (const LocalizationNotiData& entry : localizationNotification.data)
        if (entry.id == id) return &entry;
    return nullptr;
}

std::string LocalPushService::FormatFireTime(SystemTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

void LocalPushService::Update() {
    // Tests _platform directly, so running each frame without a platform does not use up the one
    // warning.
    if (_platform) _platform->Update();
}

void LocalPushService::OnApplicationPause(bool paused) {
    if (!paused || !isInited) return;
    LocalNotifications* platform = PlatformOrWarn();
    if (!platform) return;
    // Read once so that all delays count from the same moment: a pause at 10:00 gives 18:00, 22:00
    // and 10:00 three days later.
    const SystemTime now = platform->Now();
    for (const Reminder& reminder : kReminders) {
        const LocalizationNotiData* text = GetLocalizationNotification(reminder.textId);
        // A missing text skips only its own reminder; the others are still scheduled.
        if (!text) continue;
        CreateNotification(this->*reminder.id, text->title, text->content, now + reminder.after, "");
    }
}

void LocalPushService::OnNotificationReceived(const LocalNotification& notification) {
    Log::Info("OnNotificationReceived -> Title: " + notification.title + " Text: " + notification.text);
}

LocalNotifications* LocalPushService::PlatformOrWarn() {
    // The flag limits the warning, not the check: later calls still return null until a platform
    // is set.
    if (!_platform && !_warnedNoPlatform) {
        _warnedNoPlatform = true;
        Log::Warning("[LocalPushService] | no local notifications on this platform; reminders are not scheduled");
    }
    return _platform.get();
}

}  // namespace bopper
