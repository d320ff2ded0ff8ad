// AnalyticService: the parameter dump (padding, "null", "empty"), the event handed to the back end
// by name alone or with its data, nothing when analytics are off, and the "[RemoteConfig] " error
// without a back end.
#include "services/AnalyticService.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "sdk/Bootstrap.h"

#include "../sdk/analytics/AnalyticsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

// Each expected padding run is the column width less the text before it: "song_name" has 9
// characters, so 31 spaces fill it to 40, and "Tutorial_easy" has 13, so 47 fill it to 60. The
// number 3 is padded as its one-digit text, and a monostate value as the four letters of "null".
// Rows keep the order of the parameters.
TEST(AnalyticServiceDump, PadsKeysTo40AndValuesTo60AndWritesNullForAValueNeverSet) {
    const EventParameters data{{"song_name", std::string("Tutorial_easy")},
                               {"count", std::int32_t{3}},
                               {"never", std::monostate{}}};
    const std::string expected = "{\n"
                                 "    { " + std::string("song_name") + std::string(31, ' ') + ",  " +
                                 "Tutorial_easy" + std::string(47, ' ') + " },\n" +
                                 "    { count" + std::string(35, ' ') + ",  3" + std::string(59, ' ') + " },\n" +
                                 "    { never" + std::string(35, ' ') + ",  null" + std::string(56, ' ') + " },\n" + "}";
    EXPECT_EQ(AnalyticService::Dictionary_ToLog(&data), expected);
    // A null pointer and a parameter set without entries are different inputs: the first reads
    // "empty", the second still prints its braces with no row between them.
    EXPECT_EQ(AnalyticService::Dictionary_ToLog(nullptr), "empty");
    const EventParameters none;
    EXPECT_EQ(AnalyticService::Dictionary_ToLog(&none), "{\n}");
    // Longer than its width: kept whole.
    const std::string longKey(45, 'k');
    const EventParameters wide{{longKey, std::string("v")}};
    EXPECT_EQ(AnalyticService::Dictionary_ToLog(&wide), "{\n    { " + longKey + ",  v" + std::string(59, ' ') + " },\n}");
}

struct AnalyticServiceTest : ::testing::Test {
    // Owns the engine, the captured log and the recorded back-end lines. The service pointer below
    // points into this engine, so it is valid only as long as the world is.
    Corvane::QuorumSDK::Core::test::AnalyticsWorld world;
    AnalyticService* service = nullptr;

    void SetUp() override {
        world.Start();
        service = &world.engine.GetSceneManager().CreateObject("AnalyticService").AddComponent<AnalyticService>();
        // Start-up writes log lines of its own. Clearing them here lets a test assert on what the
        // service logs, including that it logs nothing.
        world.log.Clear();
    }
    // Flattens each recorded event to its name, a space and its parameters as JSON text, so one
    // vector comparison checks names, data and order together. The back end's own initialize event
    // is left out because no test sent it.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& line : world.Lines("firebase"))
            if (line["event"] != "fb_analytics_initialize") sent.push_back(line["event"].get<std::string>() + " " + line["parameters"].dump());
        return sent;
    }
};

TEST_F(AnalyticServiceTest, DumpsTheEventAndSendsItByNameAloneOrWithItsData) {
    const EventParameters data{{"song_name", std::string("a")}};
    service->LogEvent("with_data", data);
    service->LogEvent("no_data");
    service->LogEvent("empty_data", EventParameters{});
    const std::string reachability = R"("NetworkReachability":"ReachableViaLocalAreaNetwork")";
    // Reachability is added to each event after the event's own data. An event without data and
    // one with an empty set therefore arrive alike, carrying reachability alone.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"with_data {\"song_name\":\"a\"," + reachability + "}",
                                                "no_data {" + reachability + "}", "empty_data {" + reachability + "}"}));
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "==========  Event name:    with_data  ==========\n" +
                                                      AnalyticService::Dictionary_ToLog(&data)));
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "==========  Event name:    no_data  ==========\nempty"));

    world.log.Clear();
    // Called without an argument, this turns the dump off. It silences the log only: "quiet" still
    // reaches the back end as the fourth event after the three above.
    service->SetShowDebugLog();
    EXPECT_FALSE(service->isShowDebugLog);
    service->LogEvent("quiet");
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_TRUE(world.log.Lines().empty());

    // The count stays at 4, so this switch stops the sending itself, whatever data comes with the
    // event.
    service->isEnableAnalytics = false;
    service->LogEvent("off", data);
    EXPECT_EQ(Sent().size(), 4u);
}

TEST(AnalyticServiceWithoutBackEnd, LogsTheErrorWithTheRemoteConfigPrefix) {
    // Declared before the engine, so the capture is in place first and is destroyed after it.
    LogCapture log;
    Engine engine;
    AnalyticService& service = engine.GetSceneManager().CreateObject("AnalyticService").AddComponent<AnalyticService>();
    // No Bootstrap component was added to this engine, so the service finds no analytics. The call
    // must return normally and leave an error line; the line break is part of that one message.
    service.LogEvent("lost");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[RemoteConfig] Firebase Analytics is not available. \n Bootstrap.GetService<IAnalytics>() == null"));
}

}  // namespace
}  // namespace bopper
