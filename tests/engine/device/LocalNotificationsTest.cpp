// LocalNotifications on a real settings.db in a temporary folder, with a clock the test moves:
// scheduling by id replaces, cancelling empties, reminders outlast the store, a due one is shown
// and published once and then gone, and a desktop without a notification service only warns.
#include "engine/device/LocalNotifications.h"

#include "engine/device/DesktopNotifier.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

using namespace std::chrono_literals;
using SystemTime = std::chrono::system_clock::time_point;

// Exercises scheduling, storage and delivery of local notifications against a database in a
// temporary folder. The fixture opens the settings, and a store opened on them takes its time from
// a function that reads the fixture's clock. Tests move that clock by assignment and then call
// Update, which delivers whatever has come due. Delivery is watched at two ends, the display
// callback and the onNotificationReceived listeners. Times are offsets from this fixed start, so
// results don't depend on the real clock.
const SystemTime kStart = SystemTime(std::chrono::seconds(1'800'000'000));

// The text is derived from the id, so a test can tell from the text alone which reminder it got:
// id 6 gives "text 6".
LocalNotification Reminder(int id, SystemTime fireTime, std::string title = "T") {
    LocalNotification n;
    n.id = id;
    n.channelId = "reminders";
    n.title = std::move(title);
    n.text = "text " + std::to_string(id);
    n.smallIcon = "icon_small";
    n.fireTime = fireTime;
    return n;
}

std::vector<int> Ids(const std::vector<LocalNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.id);
    return ids;
}

class LocalNotificationsTest : public ::testing::Test {
protected:
    // Reopening the same folder later finds what was stored earlier, which the persistence test
    // depends on.
    void SetUp() override { settings = Settings::Open(folder.Path()); }

    std::unique_ptr<LocalNotifications> OpenStore() {
        // The lambda reads the fixture's field at each call, so a change to now is seen by a store
        // that is already open.
        auto store = LocalNotifications::Open(*settings, [this] { return now; });
        // Recording replaces the desktop display, so these tests put nothing on the screen of the
        // machine they run on.
        store->SetDisplay([this](const LocalNotification& n) { shown.push_back(n); });
        // Registered before anything is sent, since a reminder on an unknown channel logs a
        // warning.
        store->RegisterChannel({"reminders", "Channel", "About", NotificationChannel::Importance::Default});
        return store;
    }

    LogCapture log;
    // Declared before settings, so it is destroyed after them and the database is closed before
    // the folder goes.
    TemporaryFolder folder{"bopper-notifications"};
    std::unique_ptr<Settings> settings;
    SystemTime now = kStart;
    std::vector<LocalNotification> shown;
};

TEST_F(LocalNotificationsTest, SchedulingAnIdAgainReplacesItAndCancellingRemoves) {
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    store->SendNotificationWithExplicitId(Reminder(6, kStart + 8h, "first"));
    store->SendNotificationWithExplicitId(Reminder(7, kStart + 12h));
    // Id 6 moves from 8 to 20 hours, so it now falls behind id 7 at 12 hours.
    store->SendNotificationWithExplicitId(Reminder(6, kStart + 20h, "second"));
    auto scheduled = store->Scheduled();
    ASSERT_EQ(Ids(scheduled), (std::vector<int>{7, 6}));  // by fire time
    EXPECT_EQ(scheduled[1].title, "second");
    EXPECT_EQ(scheduled[1].fireTime, kStart + 20h);
    // The 8 hours of the replaced reminder must not linger as the next due time.
    EXPECT_EQ(store->NextDue(), kStart + 12h);

    store->CancelScheduled(7);
    EXPECT_EQ(Ids(store->Scheduled()), (std::vector<int>{6}));
    EXPECT_EQ(store->NextDue(), kStart + 20h);
    store->CancelAllScheduled();
    EXPECT_TRUE(store->Scheduled().empty());
    EXPECT_EQ(store->NextDue(), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalNotificationsTest, RemindersOutlastTheStoreAndTheSettingsKeepTheirOwnTable) {
    // The value sits in the same settings.db as the reminders, so it shows whether storing them
    // disturbs other data.
    settings->SetString("player", "kept");
    {
        // The inner block ends the store before the settings it was opened on are reset.
        auto store = OpenStore();
        // Text that would break a statement built by pasting stays text.
        LocalNotification tricky = Reminder(8, kStart + 72h, "It's a duel'); DROP TABLE settings; --");
        tricky.text = "line\nbreak";
        store->SendNotificationWithExplicitId(tricky);
    }
    // Closing first means the values read below come from the file and not from memory.
    settings.reset();
    settings = Settings::Open(folder.Path());
    EXPECT_EQ(settings->GetString("player"), "kept");
    auto again = OpenStore();
    auto scheduled = again->Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 8);
    EXPECT_EQ(scheduled[0].title, "It's a duel'); DROP TABLE settings; --");
    EXPECT_EQ(scheduled[0].text, "line\nbreak");
    EXPECT_EQ(scheduled[0].smallIcon, "icon_small");
    EXPECT_EQ(scheduled[0].channelId, "reminders");
    EXPECT_EQ(scheduled[0].fireTime, kStart + 72h);
    // The store picks up the next due time of what it finds.
    EXPECT_EQ(again->NextDue(), kStart + 72h);

    std::string why;
    // Reads the file by path, without a store, while the settings still have it open. A missing
    // result means failure with the reason in why; an empty list is a success.
    auto listed = LocalNotifications::ReadStored(folder.Path() / "settings.db", why);
    ASSERT_TRUE(listed) << why;
    EXPECT_EQ(Ids(*listed), (std::vector<int>{8}));
}

TEST_F(LocalNotificationsTest, ADueReminderIsShownAndPublishedOnceThenGone) {
    auto store = OpenStore();
    std::vector<int> received;
    Lifetime owner;
    // The two addresses identify the listener, and the token ties it to owner, so it is no longer
    // called once owner is gone.
    store->onNotificationReceived.Add(Delegate<void(const LocalNotification&)>::FromCallable(
        &owner, &received, [&received](const LocalNotification& n) { received.push_back(n.id); }, owner.Token()));
    store->SendNotificationWithExplicitId(Reminder(6, kStart + 8h));
    store->SendNotificationWithExplicitId(Reminder(7, kStart + 12h));

    // One second early nothing may be delivered; the fire time itself already counts as due.
    now = kStart + 8h - 1s;
    store->Update();
    EXPECT_TRUE(received.empty());
    now = kStart + 8h;
    store->Update();
    // A second Update at the same time shows that delivery took the reminder off the schedule.
    store->Update();
    EXPECT_EQ(received, (std::vector<int>{6}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "text 6");
    EXPECT_EQ(Ids(store->Scheduled()), (std::vector<int>{7}));

    // Long past both: the rest goes in one frame, and nothing is left to deliver.
    now = kStart + 100h;
    store->Update();
    store->Update();
    EXPECT_EQ(received, (std::vector<int>{6, 7}));
    EXPECT_TRUE(store->Scheduled().empty());
    std::string why;
    // The stored copy must go as well, or a reopened store would deliver both reminders again.
    EXPECT_TRUE(LocalNotifications::ReadStored(folder.Path() / "settings.db", why)->empty());
}

TEST_F(LocalNotificationsTest, ListingFindsNothingWhereNothingWasEverScheduled) {
    std::string why;
    auto none = LocalNotifications::ReadStored(folder.Path() / "missing" / "settings.db", why);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // Reading must not create the folder it was asked to look in.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    // A settings database without the reminders' table.
    auto settingsOnly = LocalNotifications::ReadStored(folder.Path() / "settings.db", why);
    ASSERT_TRUE(settingsOnly) << why;
    EXPECT_TRUE(settingsOnly->empty());
    // Something that is not a database at all is said so.
    const auto junk = folder.Path() / "junk.db";
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("this is not a database, not even close to one; it goes on for a while to fill a header.....", f);
    std::fclose(f);
    // An unreadable file gives no list at all, which sets it apart from a readable one with no
    // reminders.
    EXPECT_FALSE(LocalNotifications::ReadStored(junk, why));
    EXPECT_FALSE(why.empty());
}

TEST_F(LocalNotificationsTest, SettingsInMemoryKeepRemindersForTheRunOnly) {
    const auto file = folder.Path() / "a-file";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fclose(f);
    auto inMemory = Settings::Open(file);  // a file where the folder should be
    ASSERT_FALSE(inMemory->IsPersistent());
    auto store = LocalNotifications::Open(*inMemory, [this] { return now; });
    EXPECT_FALSE(store->IsPersistent());
    store->SendNotificationWithExplicitId(Reminder(6, kStart + 8h));
    EXPECT_EQ(Ids(store->Scheduled()), (std::vector<int>{6}));
}

// The environment of one test, put back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope instead of setting it to empty.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied because the pointer from getenv may stop being valid once the
        // variable changes.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* _name;
    // Empty when the variable was not set, which the destructor tells apart from one set to an
    // empty string.
    std::optional<std::string> _old;
};

TEST_F(LocalNotificationsTest, WithoutANotificationServiceOneWarningAndTheReminderStillArrives) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // With the address unset, the runtime folder is the other place to look for a session bus, so
    // it points at a folder that has none.
    ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
    DesktopNotifier::ResetForTests();
    ASSERT_FALSE(DesktopNotifier::HasSessionBus());
    auto store = LocalNotifications::Open(*settings, [this] { return now; });  // the desktop's display
    store->RegisterChannel({"reminders", "Channel", "About"});
    int received = 0;
    Lifetime owner;
    store->onNotificationReceived.Add(Delegate<void(const LocalNotification&)>::FromCallable(
        &owner, &received, [&received](const LocalNotification&) { ++received; }, owner.Token()));
    store->SendNotificationWithExplicitId(Reminder(6, kStart + 1s));
    store->SendNotificationWithExplicitId(Reminder(7, kStart + 2s));
    now = kStart + 1s;
    store->Update();
    now = kStart + 2s;
    store->Update();
    EXPECT_EQ(received, 2);
    // Two reminders came due in separate frames, yet the missing service is reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no desktop notification service (no D-Bus session bus)"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    DesktopNotifier::ResetForTests();
}

TEST_F(LocalNotificationsTest, AReminderOnAChannelNeverRegisteredIsKeptWithAWarning) {
    auto store = LocalNotifications::Open(*settings, [this] { return now; });
    LocalNotification n = Reminder(6, kStart + 8h);
    // No channel is registered on this store, and the reminder must still be scheduled rather than
    // dropped.
    n.channelId = "elsewhere";
    store->SendNotificationWithExplicitId(n);
    EXPECT_EQ(Ids(store->Scheduled()), (std::vector<int>{6}));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "not registered"));
}

}  // namespace
}  // namespace bopper
