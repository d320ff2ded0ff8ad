// LocalPushService on a real settings.db, with a wall clock the test moves and pauses sent the
// way the window sends them (the headless platform's pause event): what each pause schedules,
// what Init cancels, and the log lines.
#include "services/LocalPushService.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "../corelib/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace bopper {
namespace {

using namespace std::chrono_literals;
using SystemTime = std::chrono::system_clock::time_point;

// 2027-01-15 08:00:00 UTC.
const SystemTime kStart = SystemTime(std::chrono::seconds(1'800'000'000));

// One text for each reminder the service knows. The tests rely on these ids giving notifications
// 6, 7 and 8, in that order.
LocalizationNitification FullTable() {
    return {{{"noti_8_hours", "Eight", "after eight"}, {"noti_12_hours", "Twelve", "after twelve"},
             {"noti_72_hours", "Three days", "after three days"}}};
}

// Local time is UTC for the log lines' sake, and put back afterwards.
class UtcZone {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes. tzset then makes the C library take up the
    // new zone.
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) _old = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcZone() {
        if (_old) ::setenv("TZ", _old->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all. The destructor then removes the variable, since setting it
    // to an empty string would not be the same state.
    std::optional<std::string> _old;
};

// The members at the end are ordered for their lifetimes. The zone comes first, so it is restored
// last; the folder, settings and clock value come before the engine, whose service owns a store
// that uses them.
class LocalPushServiceTest : public ::testing::Test {
protected:
    void SetUp() override { settings = Settings::Open(folder.Path()); }

    // A service on the store beside the settings, as a start-up makes it (not yet initialised).
    LocalPushService& MakeService() {
        SceneObject& object = engine.GetSceneManager().CreateObject("Services");
        LocalPushService& service = object.AddComponent<LocalPushService>();
        service.CHANNEL_ID = "reminders";
        // The store gets a function, not a time, so a test that assigns to now moves the clock for
        // a store that is already open.
        auto store = LocalNotifications::Open(*settings, [this] { return now; });
        store->SetDisplay({});
        // Ownership passes to the service here; tests reach the store afterwards through
        // Platform().
        service.SetPlatform(std::move(store));
        return service;
    }

    // Sends a pause and then a resume, with a frame after each so that the engine handles the
    // first event before the second is queued.
    void Pause() {
        platform.QueuePause(true);
        engine.StepFrame();
        platform.QueuePause(false);
        engine.StepFrame();
    }

    // Reads the reminders back from the database file, not from the service, so the tests see what
    // would survive the process. If the read fails, the reason is reported and an empty list lets
    // the test run on.
    std::vector<LocalNotification> Stored() {
        std::string why;
        auto stored = LocalNotifications::ReadStored(folder.Path() / "settings.db", why);
        EXPECT_TRUE(stored) << why;
        return stored.value_or(std::vector<LocalNotification>{});
    }

    UtcZone utc;
    LogCapture log;
    TemporaryFolder folder{"bopper-push"};
    std::unique_ptr<Settings> settings;
    SystemTime now = kStart;
    HeadlessPlatform platform;
    Engine engine{platform};
};

TEST_F(LocalPushServiceTest, TwoPausesLeaveOneReminderPerTextAtTheSecondPausesTimes) {
    LocalPushService& service = MakeService();
    service.Init(FullTable());
    Pause();
    now = kStart + 30min;
    Pause();

    auto stored = Stored();
    // Three, not six: the second pause schedules under the same ids 6, 7 and 8, so it replaces the
    // first set.
    ASSERT_EQ(stored.size(), 3u);
    // The second pause is at 08:30, so the eight-hour reminder falls due at 16:30 the same day and
    // the 72-hour one at 08:30 three days later. Times left over from the first pause would be
    // half an hour earlier.
    const SystemTime second = kStart + 30min;
    EXPECT_EQ(stored[0].id, 6);
    EXPECT_EQ(stored[0].fireTime, second + 8h);
    EXPECT_EQ(stored[0].title, "Eight");
    EXPECT_EQ(stored[0].text, "after eight");
    EXPECT_EQ(stored[1].id, 7);
    EXPECT_EQ(stored[1].fireTime, second + 12h);
    EXPECT_EQ(stored[2].id, 8);
    EXPECT_EQ(stored[2].fireTime, second + 72h);
    for (const auto& n : stored) {
        EXPECT_EQ(n.channelId, "reminders");
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.intentData, "");
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "CreateNotification -> Title: Eight Text: after eight, fireTime: 15/01/2027 16:30:00"));
    EXPECT_TRUE(log.Contains(LogLevel::Log,
                             "CreateNotification -> Title: Three days Text: after three days, fireTime: 18/01/2027 08:30:00"));
    // Resuming cancels nothing.
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(LocalPushServiceTest, OnlyTheTextsInTheTableAreScheduled) {
    LocalPushService& service = MakeService();
    // One id the service schedules and one it does not. The unknown entry is ignored, and the two
    // reminders without a text are skipped without stopping the third.
    service.Init(LocalizationNitification{{{"noti_12_hours", "Twelve", "after twelve"}, {"noti_other", "X", "Y"}}});
    Pause();
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The id belongs to the twelve-hour reminder and not to its place in the table, where it comes
    // first.
    EXPECT_EQ(stored[0].id, 7);
    EXPECT_EQ(stored[0].fireTime, kStart + 12h);
}

TEST_F(LocalPushServiceTest, InitCancelsWhatAnEarlierRunScheduledAndASecondInitChangesNothing) {
    {
        // Plays the part of a previous run on the same settings. The inner scope closes this store
        // before the service opens its own.
        auto earlier = LocalNotifications::Open(*settings, [this] { return now; });
        LocalNotification stale;
        stale.id = 6;
        stale.title = "stale";
        stale.fireTime = kStart + 1h;
        earlier->SendNotificationWithExplicitId(stale);
    }
    ASSERT_EQ(Stored().size(), 1u);
    LocalPushService& service = MakeService();
    service.Init(FullTable());
    EXPECT_TRUE(service.isInited);
    // The old reminder was not due for another hour, so it is gone because Init cancelled it, not
    // because it was delivered.
    EXPECT_TRUE(Stored().empty());
    const NotificationChannel* channel = service.Platform()->FindChannel("reminders");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Copper Meadow");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, NotificationChannel::Importance::Default);
    EXPECT_FALSE(channel->canShowBadge || channel->enableLights || channel->enableVibration || channel->canBypassDnd);

    Pause();
    ASSERT_EQ(Stored().size(), 3u);
    // Neither the table nor the reminders scheduled since change.
    service.Init(LocalizationNitification{{{"noti_8_hours", "Other", "other"}}});
    EXPECT_EQ(Stored().size(), 3u);
    ASSERT_NE(service.GetLocalizationNotification("noti_72_hours"), nullptr);
    EXPECT_EQ(service.GetLocalizationNotification("noti_8_hours")->title, "Eight");
    // A second Init must not subscribe again, or each delivered reminder would be handled and
    // logged twice.
    EXPECT_EQ(service.Platform()->onNotificationReceived.Count(), 1u);
}

TEST_F(LocalPushServiceTest, BeforeInitAPauseSchedulesNothing) {
    LocalPushService& service = MakeService();
    // The table is filled in directly, so texts are available. What holds the pause back is that
    // Init has not run.
    service.localizationNotification = FullTable();
    Pause();
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(service.isInited);
}

TEST_F(LocalPushServiceTest, InitWithoutATableKeepsTheAuthorsOne) {
    LocalPushService& service = MakeService();
    service.localizationNotification = FullTable();
    service.Init();
    Pause();
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(LocalPushServiceTest, ADueReminderIsDeliveredOnceWhileTheGameRunsAndLogged) {
    LocalPushService& service = MakeService();
    service.Init(FullTable());
    Pause();
    // Exactly the fire time of the first reminder, which shows that a reminder is due when the
    // clock reaches its time and not only once it is past. The second frame checks that it is not
    // delivered again.
    now = kStart + 8h;
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "OnNotificationReceived -> Title: Eight Text: after eight"));
    int received = 0;
    for (const auto& line : log.Lines()) received += line.message.starts_with("OnNotificationReceived") ? 1 : 0;
    EXPECT_EQ(received, 1);
    auto stored = Stored();
    // Delivery also removes the reminder from the store, leaving 7 and 8 for later.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, 7);
}

TEST_F(LocalPushServiceTest, AFrameWithRemindersScheduledButNoneDueAllocatesNothing) {
    LocalPushService& service = MakeService();
    service.Init(FullTable());
    Pause();
    // One hour before the first reminder, so each update has three entries to consider and none to
    // deliver.
    now = kStart + 7h;
    com::vellum::testing::StartCountingAllocations();
    // Calls the store directly, so that allocations made elsewhere in an engine frame are not
    // counted. Reading the database back allocates too, which is why it waits until counting has
    // stopped.
    for (int i = 0; i < 100; ++i) service.Platform()->Update();
    EXPECT_EQ(com::vellum::testing::StopCountingAllocations(), 0u);
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(LocalPushServiceTest, WithoutAPlatformItWarnsOnceAndSchedulesNothing) {
    SceneObject& object = engine.GetSceneManager().CreateObject("Services");
    LocalPushService& service = object.AddComponent<LocalPushService>();
    // SetPlatform is never called here. Init and both pauses must get by without a store, and the
    // three of them together may log one warning only.
    service.Init(FullTable());
    Pause();
    Pause();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no local notifications on this platform"));
}

// The search goes by table order, so the first of two equal ids wins. Case and length must match
// exactly: neither capitals nor an id one letter short finds the entry. A miss, or an empty table,
// gives a null pointer that callers have to check.
TEST(LocalPushServiceLookup, TheFirstEntryWithExactlyThatIdOrNone) {
    Engine engine;
    LocalPushService& service = engine.GetSceneManager().CreateObject("S").AddComponent<LocalPushService>();
    service.localizationNotification = {{{"noti_8_hours", "first", ""}, {"noti_8_hours", "second", ""}}};
    ASSERT_NE(service.GetLocalizationNotification("noti_8_hours"), nullptr);
    EXPECT_EQ(service.GetLocalizationNotification("noti_8_hours")->title, "first");
    EXPECT_EQ(service.GetLocalizationNotification("NOTI_8_HOURS"), nullptr);
    EXPECT_EQ(service.GetLocalizationNotification("noti_8_hour"), nullptr);
    service.localizationNotification = {};
    EXPECT_EQ(service.GetLocalizationNotification("noti_8_hours"), nullptr);
}

}  // namespace
}  // namespace bopper
