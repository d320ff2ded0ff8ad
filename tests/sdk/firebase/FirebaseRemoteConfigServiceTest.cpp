// FirebaseRemoteConfigService in the container: the asset's defaults installed by type (text that
// does not read as its type gives 0 or false), an entry without a key skipped with its warning,
// the double tag of its lines, and a fetch that activates nothing until ActivateFetched.
#include "sdk/firebase/FirebaseRemoteConfigService.h"

#include "SdkRun.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Corvane::QuorumSDK::Core {
namespace {

using bopper::LogLevel;
using Strings = std::vector<std::string>;

// Checks remote configuration at two levels: first how a single Config turns text into a typed
// value, then the service in a container run. The fixture writes an asset, starts the run and
// steps it until the service is enabled, after which the tests read keys and values through the
// service. Fetched values come from a loopback server whose address is put in the settings before
// the start, and they take effect only after an explicit activation.
TEST(Config, AValueIsReadByItsType) {
    struct Case {
        Config::ValueType type;
        std::string text;
        TypedValue expected;
    };
    // The whole text must read as the type: "12a" gives 0, not 12, though blanks around a number
    // are accepted. A value out of range also gives 0 instead of the nearest limit: twenty nines
    // exceed the 64-bit maximum of about 9.2e18, and 1e999 exceeds a double. A boolean is true for
    // "True" but not for "yes" or "1", and a string keeps its blanks.
    const Case cases[] = {
        {Config::ValueType::Long, "12", std::int64_t{12}},
        {Config::ValueType::Long, " -7 ", std::int64_t{-7}},
        {Config::ValueType::Long, "12a", std::int64_t{0}},
        {Config::ValueType::Long, "99999999999999999999", std::int64_t{0}},
        {Config::ValueType::Boolean, "True", true},
        {Config::ValueType::Boolean, "yes", false},
        {Config::ValueType::Boolean, "1", false},
        {Config::ValueType::Double, "2.5", 2.5},
        {Config::ValueType::Double, "1e999", 0.0},
        {Config::ValueType::Double, "nan", 0.0},
        {Config::ValueType::String, " as is ", std::string(" as is ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Config config{"key", c.text, c.type};
        // The entry's own default text and a fetched value must convert alike, so each case goes
        // through both calls.
        EXPECT_EQ(config.GetValue(), c.expected);
        EXPECT_EQ(config.GetValue(ConfigValue{c.text, ValueSource::RemoteValue}), c.expected);
    }
    // The number 9 is none of the four types used above. Such an entry answers with its own text
    // as a string, even when a remote value is given.
    const Config other{"key", "fallback", static_cast<Config::ValueType>(9)};
    EXPECT_EQ(other.GetValue(ConfigValue{"remote"}), TypedValue(std::string("fallback")));
}

// The order of the members matters: the run is built from the paths of the two folders, so they
// are declared before it, and it is destroyed before they are.
struct FirebaseRemoteConfigServiceTest : ::testing::Test {
    bopper::LogCapture log;
    bopper::TemporaryFolder data{"remote-config-service"};
    bopper::TemporaryFolder assets{"remote-config-service-assets"};
    test::SdkRun run{data.Path(), assets.Path()};
    FirebaseRemoteConfigService* service = nullptr;

    // Writes the asset before the run starts, since the service reads it while coming up. The
    // ASSERT macros need a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    void Start(const std::string& asset) {
        test::WriteFile(assets.Path() / "FirebaseRemoteConfig.json", asset);
        run.Start();
        service = run.container->GetRequiredService<FirebaseRemoteConfigService>();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(run.StepUntil([&] { return service->Enable(); }, 10));
    }
};

TEST_F(FirebaseRemoteConfigServiceTest, TheDefaultsAreInstalledByTypeAndAnEntryWithoutAKeyIsSkipped) {
    // The numbers under "Type" select the conversion: "12a" as type 1 is read as a whole number
    // and "yes" as type 2 as a boolean, so both fail to read and fall back. The second entry has
    // an empty key.
    Start(R"({"remoteConfigFetchTimeExpire": 12, "DefaultConfigs": [
        {"Key": "count", "Value": "12a", "Type": 1},
        {"Key": "", "Value": "lost", "Type": 0},
        {"Key": "enabled", "Value": "yes", "Type": 2},
        {"Key": "rate", "Value": "0.5", "Type": 3},
        {"Key": "name", "Value": "\"Bopper\"", "Type": 0}]})");
    EXPECT_EQ(service->configuration->remoteConfigFetchTimeExpire, 12.0f);
    // The keys keep the order of the asset, with the entry that has no key left out.
    EXPECT_EQ(service->GetKeys(), (Strings{"count", "enabled", "rate", "name"}));
    // The installed default is the converted value written back as text, hence "0" and not the
    // asset's "12a".
    EXPECT_EQ(service->GetValue("count").StringValue, "0");
    EXPECT_EQ(service->GetValue("enabled").StringValue, "false");
    EXPECT_EQ(service->GetValue("rate").DoubleValue(), 0.5);
    // The escaped quotes belong to the value, and a string is installed without being unwrapped.
    EXPECT_EQ(service->GetValue("name").StringValue, "\"Bopper\"");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] SetDefault count = 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] SetDefault enabled = false"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[RemoteConfig] [RemoteConfig] key is null => ignore"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] RemoteConfig configured and ready!"));
}

TEST_F(FirebaseRemoteConfigServiceTest, AFetchActivatesNothingUntilActivateFetched) {
    bopper::test::LoopbackServer server;
    // Atomic because the server's handler raises it on another thread while the test reads it.
    std::atomic<int> requests{0};
    server.Routes().Get("/doc.json", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(R"({"fresh": 1})", "application/json");
    });
    server.Start();
    // Has to come before Start, so that the service comes up with the address of the loopback
    // server already set.
    run.settings->Override("remoteConfig.url", server.Url("/doc.json"));
    Start(R"({"remoteConfigFetchTimeExpire": 1, "DefaultConfigs": [{"Key": "d", "Value": "1", "Type": 1}]})");

    service->FetchAndActivate();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] FetchAndActivate..."));
    // Waits for both conditions: the handler raises the count before it has filled in the answer,
    // so the count alone would not show that the fetch had finished.
    ASSERT_TRUE(run.StepUntil([&] { return requests == 1 && run.remoteConfig->Info().lastFetchStatus == LastFetchStatus::Success; }));
    // Further frames give an activation the chance to happen by itself; the keys must still be
    // just the default "d".
    run.engine.RunFrames(3);
    EXPECT_EQ(service->GetKeys(), Strings{"d"});
    service->ActivateFetched();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] ActivateFetched..."));
    // After activation the fetched key is listed ahead of the default, and the default remains.
    EXPECT_EQ(service->GetKeys(), (Strings{"fresh", "d"}));

    // Within the asset's hour the fetched values answer again; the callback still runs.
    std::optional<TaskStatus> done;
    // The task reports through the callback in a later step or at once, so the test waits until
    // the optional is filled before reading it.
    service->FetchAndActivate([&](TaskStatus s) { done = s; });
    ASSERT_TRUE(run.StepUntil([&] { return done.has_value(); }));
    EXPECT_EQ(*done, TaskStatus::Completed);
    // Still one request, so the second fetch was answered without asking the server again.
    EXPECT_EQ(requests, 1);
}

TEST_F(FirebaseRemoteConfigServiceTest, TheShippedAssetReadsAndInstallsNothingThatCouldBreakTheDocument) {
    // Starts the run directly, because the fixture's own Start would write an asset into the test
    // folder and the shipped one would not be the one tested.
    run.Start();
    service = run.container->GetRequiredService<FirebaseRemoteConfigService>();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(run.StepUntil([&] { return service->Enable(); }, 10));
    // Asserted first, because the next line dereferences the configuration.
    ASSERT_TRUE(service->configuration);
    EXPECT_GT(service->configuration->remoteConfigFetchTimeExpire, 0.0f);
    // The shipped asset brings no defaults, so no key exists before something has been fetched and
    // activated.
    EXPECT_TRUE(service->GetKeys().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "FirebaseRemoteConfig"));
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
