// FirebaseAnalyticsService in the container: coming up (collection on, "fb_analytics_initialize",
// the stored session count and its user property), names with blanks and hyphens, the value
// conversions and "is null" warnings, reachability on every event, the user id; nothing sent
// when the dependency check fails; an event allocates nothing once warm.
#include "sdk/firebase/FirebaseAnalyticsService.h"

#include "../../corelib/AllocationCounter.h"
#include "../analytics/AnalyticsWorld.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

using namespace bopper;
using test::AnalyticsWorld;
namespace {

// Runs the FirebaseAnalyticsService inside a started container and compares what it writes to the
// "firebase" lines of the journal with what was logged. Start-up itself sends one event and raises
// the stored session count, so tests either take the last line or allow for that first one.
// Anything start-up depends on, such as the stored count or the dependency check, is set before
// Start; reachability and user id may change afterwards, and the next event shows them.
TEST(FirebaseAnalyticsServiceTest, ComingUpTurnsCollectionOnSendsTheFirstEventAndCountsTheSession) {
    AnalyticsWorld world;
    world.Start();
    FirebaseAnalyticsService* firebase = world.Firebase();
    ASSERT_NE(firebase, nullptr);
    EXPECT_EQ(firebase->GetStatus(), ServiceStatus::Available);
    EXPECT_TRUE(firebase->Enable());
    EXPECT_TRUE(firebase->IsCollectionEnabled());
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "[Firebase Analytics]: Available"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "Enabling FIREBASE ANALYTIC."));
    EXPECT_EQ(world.settings->GetInt("cor_open_session"), 1);

    // A second event is needed to see the user property, which shows on a line written after it
    // was set. With the start-up event that makes two lines.
    firebase->LogEvent("after");
    const auto lines = world.Lines("firebase");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "fb_analytics_initialize");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"NetworkReachability":"ReachableViaLocalAreaNetwork"})");
    // The count is a user property from then on.
    EXPECT_EQ(lines[1]["userProperties"].dump(), R"({"cor_open_session":"1"})");
}

TEST(FirebaseAnalyticsServiceTest, TheSessionCountGoesOnFromTheStoredOne) {
    AnalyticsWorld world;
    // Must be stored before Start, which does the counting: 4 becomes 5, kept as a number in the
    // settings and sent as the text "5".
    world.settings->SetInt("cor_open_session", 4);
    world.Start();
    EXPECT_EQ(world.settings->GetInt("cor_open_session"), 5);
    world.Firebase()->LogEvent("after");
    EXPECT_EQ(world.LastLine("firebase")["userProperties"]["cor_open_session"], "5");
}

TEST(FirebaseAnalyticsServiceTest, BlanksAndHyphensInNamesBecomeUnderscores) {
    AnalyticsWorld world;
    world.Start();
    // Event names and parameter names are both rewritten, one underscore for each blank or hyphen.
    // The caller's parameters come first and the reachability is added behind them.
    world.Firebase()->LogEvent("song start-now", {{"play time-ms", std::int64_t{5}}});
    const auto line = world.LastLine("firebase");
    EXPECT_EQ(line["event"], "song_start_now");
    EXPECT_EQ(line["parameters"].dump(), R"({"play_time_ms":5,"NetworkReachability":"ReachableViaLocalAreaNetwork"})");
}

TEST(FirebaseAnalyticsServiceTest, ValuesAreConvertedAndThoseNeverSetAreSkippedWithAWarning) {
    AnalyticsWorld world;
    world.Start();
    // Drops what start-up logged, so that the count of one warning below covers this event alone.
    world.log.Clear();
    // The 64-bit value 1 << 40 is 1099511627776, too large for 32 bits, so a narrowing would show.
    // It and the floating values stay JSON numbers, while the 32-bit 7 and the flag become the
    // texts "7" and "true". Both 0.5 and 0.25f are exact in binary, so they print without rounding
    // digits.
    world.Firebase()->LogEvent("values", {{"long", std::int64_t{1} << 40},
                                          {"never", std::monostate{}},
                                          {"int", std::int32_t{7}},
                                          {"double", 0.5},
                                          {"float", 0.25f},
                                          {"flag", true},
                                          {"text", std::string("hi")}});
    const auto line = world.LastLine("firebase");
    EXPECT_EQ(line["parameters"].dump(), R"({"long":1099511627776,"int":"7","double":0.5,"float":0.25,"flag":"true",)"
                                         R"("text":"hi","NetworkReachability":"ReachableViaLocalAreaNetwork"})");
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Parameter never is null"));
}

TEST(FirebaseAnalyticsServiceTest, AnEmptyDictionaryIsSentAsTheNameAloneAndTheUserIdGoesWithEveryEvent) {
    AnalyticsWorld world;
    world.Start();
    world.Firebase()->SetUserId("0123456789abcdef0123456789abcdef");
    // An empty dictionary is still a valid event; the service adds the reachability as its only
    // parameter.
    world.Firebase()->LogEvent("empty", AnalyticsParameters{});
    const auto line = world.LastLine("firebase");
    EXPECT_EQ(line["event"], "empty");
    EXPECT_EQ(line["userId"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(line["parameters"].dump(), R"({"NetworkReachability":"ReachableViaLocalAreaNetwork"})");
}

TEST(FirebaseAnalyticsServiceTest, TheDeviceReachabilityIsSentByName) {
    AnalyticsWorld world;
    world.Start();
    // Changed after Start, when the world had it as the local network, so the value must be read
    // anew for the event and not remembered from start-up.
    world.engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
    world.Firebase()->LogEvent("offline");
    EXPECT_EQ(world.LastLine("firebase")["parameters"]["NetworkReachability"], "NotReachable");
}

TEST(FirebaseAnalyticsServiceTest, WhenTheDependenciesAreMissingItIsUnavailableAndSendsNothing) {
    AnalyticsWorld world;
    // The check is static and is consulted while the service comes up, so it is replaced before
    // Start. The world's destructor sets it back to null, which keeps it from leaking into other
    // tests.
    GoogleServiceChecker::check = [] { return DependencyStatus::Unavailable; };
    world.Start();
    FirebaseAnalyticsService* firebase = world.Firebase();
    ASSERT_NE(firebase, nullptr);
    EXPECT_EQ(firebase->GetStatus(), ServiceStatus::Unvailable);
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "[Firebase Analytics]: Unavailable"));
    firebase->LogEvent("dropped", {{"a", std::string("b")}});
    EXPECT_TRUE(world.Lines("firebase").empty());
    // A failed start does not count as a session, so not even the key is created.
    EXPECT_FALSE(world.settings->HasKey("cor_open_session"));
}

// An event allocates at most its own line; with the journal's buffers warm it allocates nothing.
TEST(FirebaseAnalyticsServiceTest, LoggingAnEventAllocatesAtMostItsOwnLine) {
#ifndef NDEBUG
    // The skip returns from the test, so nothing below runs in a debug build, where the log lines
    // would themselves allocate.
    GTEST_SKIP() << "a debug build writes every event's name to the log";
#endif
    AnalyticsWorld world;
    world.Start();
    FirebaseAnalyticsService* firebase = world.Firebase();
    // Built once outside the counted loop, so that the strings and the container of the parameters
    // are not charged to LogEvent.
    const AnalyticsParameters parameters{{"song_name", std::string("Tutorial_easy")},
                                         {"song_order", std::int32_t{3}},
                                         {"score", std::int64_t{123456}},
                                         {"accuracy", 0.987}};
    // Ten events of the same shape let the buffers grow to the size they need before counting
    // begins.
    for (int i = 0; i < 10; ++i) firebase->LogEvent("song_result", parameters);
    constexpr int kEvents = 100;
    com::vellum::testing::StartCountingAllocations();
    for (int i = 0; i < kEvents; ++i) firebase->LogEvent("song_result", parameters);
    // Counting stops before the journal is read back, because parsing it allocates.
    const std::size_t allocations = com::vellum::testing::StopCountingAllocations();
    EXPECT_LE(allocations, static_cast<std::size_t>(kEvents));
    EXPECT_EQ(allocations, 0u);
    // One start-up event, ten warming ones and the hundred counted make 111 lines, which proves
    // that the events were written and not cheaply dropped.
    EXPECT_EQ(world.Lines("firebase").size(), 1u + 10u + kEvents);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
