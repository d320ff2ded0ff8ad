// Game analytics events: sent under their catalogue names to the container's analytics back end
// (a defeat reaches the journal as "song_result"), dropped quietly with no back end.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "services/AnalyticManager.h"

#include "../sdk/analytics/AnalyticsWorld.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

using CorEvent = AnalyticManager::CorEvent;

// Checks what AnalyticManager sends for a game event and when it sends nothing. An event is fired
// by catalogue value or by free name, and goes to the sink given with SetSink or, without one, to
// the container's analytics back end. The fixture has no container, so its tests choose between
// the recorder and nothing, while the last test starts a whole container and reads its journal.
// `recorder` is declared before `engine`, so it outlives the manager that points to it.
struct AnalyticManagerTest : ::testing::Test {
    LogCapture log;
    AnalyticRecorder recorder;
    Engine engine;
    AnalyticManager& analytics = engine.GetSceneManager().CreateObject("Services").AddComponent<AnalyticManager>();
};

TEST(AnalyticManagerEvents, AreNamedByTheCatalogueNotByTheirValues) {
    const std::pair<CorEvent, const char*> cases[] = {
        {CorEvent::SONG_START, "song_start"},
        {CorEvent::SONG_END, "song_end"},
        {CorEvent::SONG_FAIL, "song_result"},
        {CorEvent::RATING_5STAR, "popup_rating_5stars"},
        {CorEvent::RATING_BELOW_5STAR, "popup_rating_below5stars"},
    };
    for (const auto& [event, name] : cases) {
        EXPECT_EQ(AnalyticManager::EventName(event), name) << static_cast<int>(event);
    }
    // A value outside the catalogue gives an empty name; FireEvent drops such an event with a
    // warning.
    EXPECT_EQ(AnalyticManager::EventName(static_cast<CorEvent>(5)), "");
}

TEST_F(AnalyticManagerTest, SendsTheEventWithItsParametersToTheSink) {
    ASSERT_EQ(AnalyticManager::Instance(), &analytics);
    analytics.SetSink(&recorder);
    analytics.FireEvent(CorEvent::SONG_FAIL, {{"song_name", "Tutorial_easy"}});
    analytics.FireEvent(CorEvent::RATING_5STAR);
    analytics.FireEvent("custom_event", {{"count", std::int64_t{3}}, {"ratio", 0.5}});

    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].name, "song_result");
    EXPECT_EQ(recorder.events[0].parameters, (EventParameters{{"song_name", "Tutorial_easy"}}));
    EXPECT_EQ(recorder.events[1].name, "popup_rating_5stars");
    EXPECT_TRUE(recorder.events[1].parameters.empty());
    EXPECT_EQ(recorder.events[2].name, "custom_event");
    // std::get throws if the number was stored as another type, so this also checks that the
    // integer did not become a double.
    EXPECT_EQ(std::get<std::int64_t>(*recorder.events[2].Parameter("count")), 3);
    analytics.SetSink(nullptr);
}

TEST_F(AnalyticManagerTest, WithoutABackEndEventsAreDroppedWithoutAMessage) {
    analytics.FireEvent(CorEvent::SONG_START, {{"song_name", "Tutorial_easy"}});
    analytics.FireEvent("song_end");
    // Holds for lines of any level: a missing back end is a normal state, unlike a bad event,
    // which warns.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticManagerTest, AnEventOutsideTheCatalogueOrWithoutANameIsDroppedWithAWarning) {
    analytics.SetSink(&recorder);
    analytics.FireEvent(static_cast<CorEvent>(42));
    analytics.FireEvent("");
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no event 42 in the catalogue"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    analytics.SetSink(nullptr);
}

TEST(AnalyticManagerBackEnd, ADefeatIsSentAsSongResultThroughTheContainersBackEnd) {
    Corvane::QuorumSDK::Core::test::AnalyticsWorld world;
    world.Start();
    AnalyticManager& analytics = world.engine.GetSceneManager().CreateObject("Services").AddComponent<AnalyticManager>();
    analytics.FireEvent(CorEvent::SONG_FAIL, {{"song_name", "Tutorial_easy"}});
    analytics.FireEvent(CorEvent::RATING_5STAR);

    const auto lines = world.Lines("firebase");
    // Guards `size() - 2` below, which would wrap around for an unsigned size under 2. Events
    // written before these two are allowed.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["event"], "song_result");
    // `NetworkReachability` was not passed to FireEvent: it is added on the way, after the event's
    // own parameters.
    EXPECT_EQ(lines[lines.size() - 2]["parameters"].dump(),
              R"({"song_name":"Tutorial_easy","NetworkReachability":"ReachableViaLocalAreaNetwork"})");
    EXPECT_EQ(lines.back()["event"], "popup_rating_5stars");
    // The container's first back end takes the game's events; the attribution one does not.
    for (const auto& line : world.Lines("appsflyer")) EXPECT_NE(line["event"], "song_result");
}

}  // namespace
}  // namespace bopper
