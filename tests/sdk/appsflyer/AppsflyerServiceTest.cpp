// AppsflyerService in the container: on Linux our desktop variant alone is injected and comes up
// from the shipped asset, which holds no key; its events carry the stored attribution id;
// "af_count" "1" for an event by name; values as text, those never set dropped; keys from the
// settings as a custom configuration with the app id logged and the dev key never; no
// configuration at all: Unvailable with the error; on Android only the Android variant, whose
// conversion report sends its own event.
#include "sdk/appsflyer/AppsflyerService.h"

#include "../analytics/AnalyticsWorld.h"
#include "sdk/appsflyer/AppsflyerAndroidService.h"
#include "sdk/appsflyer/AppsflyerDesktopService.h"
#include "sdk/appsflyer/AppsflyerIosService.h"
#include "sdk/appsflyer/AppsflyerMacService.h"
#include "sdk/appsflyer/AppsflyerWindowsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Corvane::QuorumSDK::Core {

using namespace bopper;
using test::AnalyticsWorld;
namespace {

// Runs the AppsflyerService inside a started container and checks it from outside, through the
// "appsflyer" lines of the journal file and the captured log. Each test builds its own
// AnalyticsWorld with a temporary data folder and settings store, so an id or key stored by one
// test does not reach the next. Platform, asset root and stored settings have to be in place
// before Start, because the services read them while they come up in its ten frames. Events logged
// after that are read back from the journal on disk.
bool IsRandomId(const std::string& id) {
    // The search gives npos when no character falls outside the lowercase hex digits. An empty
    // string would pass that half too, so the length is tested first; "00FF" fails on its length,
    // and 32 uppercase letters fail on the search.
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(AppsflyerServiceTest, OnLinuxOurDesktopVariantComesUpWithoutAKeyAndOpensTheSession) {
    AnalyticsWorld world;
    world.Start();
    AppsflyerService* appsflyer = world.Appsflyer();
    ASSERT_NE(appsflyer, nullptr);
    // The lookup above asks for the base type, which any variant would satisfy; the cast tells
    // which one the container injected.
    EXPECT_NE(dynamic_cast<AppsflyerDesktopService*>(appsflyer), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerAndroidService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerIosService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerMacService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerWindowsService>(), nullptr);
    EXPECT_EQ(appsflyer->GetStatus(), ServiceStatus::Available);
    EXPECT_TRUE(appsflyer->IsInitialized());
    EXPECT_EQ(world.log.Count(LogLevel::Error), 0);

    const std::string id = appsflyer->GetAppsFlyerId();
    EXPECT_TRUE(IsRandomId(id)) << id;
    // The id made during start-up must already be stored, as the next run takes it from this
    // setting.
    EXPECT_EQ(world.settings->GetString(AppsflyerService::kAttributionIdKey), id);
    const auto lines = world.Lines("appsflyer");
    // The test has logged nothing itself, so this single line is the session event the service
    // sends while coming up. The size is asserted because the lines below index into the result.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "af_open_session");
    EXPECT_EQ(lines[0]["userId"], id);
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"af_count":"1"})");
}

TEST(AppsflyerServiceTest, TheAttributionIdIsKeptFromOneRunToTheNext) {
    AnalyticsWorld world;
    // Stored before Start, since the service settles its id while coming up. The value has the
    // same form as a made one, 32 lowercase hex digits.
    world.settings->SetString(AppsflyerService::kAttributionIdKey, "00112233445566778899aabbccddeeff");
    world.Start();
    EXPECT_EQ(world.Appsflyer()->GetAppsFlyerId(), "00112233445566778899aabbccddeeff");
}

TEST(AppsflyerServiceTest, AnEventByNameCarriesAfCountAndParametersGoAsTextWithoutThoseNeverSet) {
    AnalyticsWorld world;
    world.Start();
    AppsflyerService* appsflyer = world.Appsflyer();
    appsflyer->LogEvent("song start");
    EXPECT_EQ(world.LastLine("appsflyer")["event"], "song start");
    EXPECT_EQ(world.LastLine("appsflyer")["parameters"].dump(), R"({"af_count":"1"})");

    // Only the monostate entry counts as never set: the zero and the false are real values and
    // arrive as "0" and "false". An event given its own dictionary gets no "af_count". Comparing
    // the dumped text also checks the order, because the journal is parsed with its members in
    // order.
    appsflyer->LogEvent("values", {{"text", std::string("a")},
                                   {"never", std::monostate{}},
                                   {"int", std::int32_t{0}},
                                   {"long", std::int64_t{9}},
                                   {"double", 1.5},
                                   {"flag", false}});
    EXPECT_EQ(world.LastLine("appsflyer")["parameters"].dump(),
              R"({"text":"a","int":"0","long":"9","double":"1.5","flag":"false"})");
    // Unlike the Firebase service, this one drops an unset value without a warning.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
}

TEST(AppsflyerServiceTest, KeysFromTheSettingsAreACustomConfigurationAndTheDevKeyIsNeverLogged) {
    AnalyticsWorld world;
    // Both settings must be there before Start, where the configuration is chosen. The key is a
    // recognisable text, so that a search for it in the log or the journal cannot match anything
    // else.
    world.settings->SetString(AppsflyerConfiguration::kDevKeySetting, "dev-key-not-for-logs");
    world.settings->SetString(AppsflyerConfiguration::kAppIdSetting, "id1234567");
    world.Start();
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "Use custom Appsflyer config: id1234567"));
    // Searches every captured line whatever its level, and for a part of the message, so the key
    // would be found inside a longer text too.
    for (const auto& line : world.log.Lines()) EXPECT_EQ(line.message.find("dev-key-not-for-logs"), std::string::npos);
    // Asserted, not expected, because the next line dereferences the configuration. It is static
    // state, which the world's destructor clears for the following tests.
    ASSERT_TRUE(AppsflyerConfiguration::CustomConfig());
    EXPECT_EQ(AppsflyerConfiguration::CustomConfig()->devKey, "dev-key-not-for-logs");
    EXPECT_EQ(world.Appsflyer()->GetStatus(), ServiceStatus::Available);
    // Nor does the key reach the journal.
    std::ifstream journal(world.JournalFile());
    // Takes the raw text of the file instead of parsed lines, so the key would be found in any
    // field. The extra parentheses around the first iterator keep C++ from reading this as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("dev-key-not-for-logs"), std::string::npos);
}

TEST(AppsflyerServiceTest, WithoutAnyConfigurationItIsUnavailableWithTheError) {
    // The resources then have an empty folder as their root, so no configuration asset is found,
    // and no keys are put in the settings either.
    AnalyticsWorld world({.builtInAssets = false});
    world.Start();
    AppsflyerService* appsflyer = world.Appsflyer();
    ASSERT_NE(appsflyer, nullptr);
    EXPECT_EQ(appsflyer->GetStatus(), ServiceStatus::Unvailable);
    EXPECT_FALSE(appsflyer->IsInitialized());
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "Appsflyer initializing is failed. Configuration not found."));
    // Logging on an unavailable service must be harmless. The journal reader gives an empty list
    // for a file that does not exist as well as for one without matching lines.
    appsflyer->LogEvent("dropped");
    EXPECT_TRUE(world.Lines("appsflyer").empty());
}

TEST(AppsflyerServiceTest, OnAndroidOnlyTheAndroidVariantIsInjectedAndItsConversionReportSendsAnEvent) {
    AnalyticsWorld world({.platform = RuntimePlatform::Android});
    world.Start();
    auto* android = Bootstrap::GetService<AppsflyerAndroidService>();
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(android->GetSceneObject().Name(), "AppsFlyerObject");
    EXPECT_EQ(Bootstrap::GetService<AppsflyerIosService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerMacService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerWindowsService>(), nullptr);
    EXPECT_EQ(Bootstrap::GetService<AppsflyerDesktopService>(), nullptr);

    // The four callbacks are called by hand, in place of the platform. The third gets text that is
    // not JSON, which must not throw.
    android->onConversionDataSuccess(R"({"af_status":"Organic"})");
    android->onConversionDataFail("no network");
    android->onAppOpenAttribution("not json at all");
    android->onAppOpenAttributionFailure("no network");
    // Still the last line after the three later callbacks, so none of them wrote an event of
    // another name behind it.
    EXPECT_EQ(world.LastLine("appsflyer")["event"], "af_android_conversion");
    int successes = 0;
    // The comparison adds 0 or 1 for each line and needs the whole message to match, so a longer
    // line containing the text does not count.
    for (const auto& line : world.log.Lines()) successes += line.message == "onConversionDataSuccess";
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "onConversionDataFail"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Log, "onAppOpenAttributionFailure"));
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
