// The start-up of a run (CreateGameServices and its GlobalService) on the headless platform, its
// virtual clock and a real configuration server on loopback: offline the lists come at once from
// the stored or built-in document; a server that answers after the 10 s wait leaves this run on
// the built-in lists and its answer stored for the next start; a broken answer is not stored; a
// good one within the wait retitles this run's lists.
#include "scenes/AdvertisingStart.h"
#include "scenes/ServicesObject.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "menus/EntryScene.h"
#include "scenes/EntrySceneBuilder.h"
#include "sdk/firebase/GoogleServiceChecker.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace bopper {
namespace {

using Corvane::QuorumSDK::Core::DependencyStatus;
using Corvane::QuorumSDK::Core::GoogleServiceChecker;

std::string BuiltInDocument() {
    std::ifstream in(std::string(BOPPER_ASSETS) + "/configs/firebaseconfig.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built-in document with Moonlit shown under another title.
std::string Retitled(const std::string& title) {
    std::string document = BuiltInDocument();
    const std::string from = R"("Title": "Moonlit")";
    document.replace(document.find(from), from.size(), "\"Title\": \"" + title + "\"");
    return document;
}

// One run of the game up to its first screen: its settings in `folder`, the game's services and
// their start-up, optionally the menus.
struct GameRun {
    std::unique_ptr<Settings> settings;
    StoredSettings::Scope bound{*settings};
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    Engine engine{platform};
    ServicesObject services;

    GameRun(const std::filesystem::path& folder, const std::string& url, bool reachable = true, bool menus = false)
        : settings(Settings::Open(folder)) {
        if (!url.empty()) settings->Override("remoteConfig.url", url);
        resources.AddRoot(BOPPER_ASSETS);
        engine.GetApplication().persistentDataPath = folder.string();
        engine.GetApplication().internetReachability =
            reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        services = CreateGameServices(engine.GetSceneManager(), resources, *settings);
        PrepareAdNetwork(engine, settings.get(), nullptr);
        if (menus) {
            RegisterEntryScene(engine.GetSceneManager(), {resources, store});
            engine.GetSceneManager().RegisterScene("GamePlay", [](Scene&) {});
            engine.GetSceneManager().LoadScene("Entry");
        }
    }
    // Frames (with a short real pause each, for the server's thread) until `done` or the limit.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) { return test::StepUntil(engine, done, maxFrames); }
    bool StartUp(int maxFrames = 2000) {
        return StepUntil([this] { return services.startUp->IsDone(); }, maxFrames);
    }
    std::string FirstTitle(std::size_t i = 1) const {
        const auto& songs = services.globalData->SongSelectionDataList();
        return i < songs.size() ? songs[i].title() : "(none)";
    }
    std::string Stored() const { return settings->GetString("REMOTE_CONFIG_PREF"); }
};

struct StartUpTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"start-up"};
    test::LoopbackServer server;

    void TearDown() override { GoogleServiceChecker::check = nullptr; }

    std::size_t IndexOf(std::string_view line) const {
        const auto& lines = log.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message == line) return i;
        return lines.size();
    }
    bool LogsAny(std::string_view part) const {
        for (const auto& line : log.Lines())
            if (line.message.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StartUpTest, OfflineTheListsComeAtOnceFromTheStoredOrBuiltInDocument) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        TemporaryFolder data{"offline"};
        if (stored) Settings::Open(data.Path())->SetString("REMOTE_CONFIG_PREF", Retitled("Kept Title"));
        log.Clear();
        // An address elsewhere, and no network to reach it with.
        GameRun run(data.Path(), "https://config.invalid/doc.json", false);
        ASSERT_TRUE(run.StartUp(10));
        EXPECT_EQ(run.FirstTitle(), stored ? "Kept Title" : "Moonlit");
        EXPECT_EQ(run.services.globalData->SongSelectionDataList().size(), 13u);
        EXPECT_EQ(run.services.globalData->StoryModeDataList().size(), 4u);
        EXPECT_TRUE(log.Contains(LogLevel::Log, "Firebase:ParseConfigh: timeout: True :offline: True"));
        // The steps in their order.
        std::size_t last = 0;
        for (const char* step : {"GlobalService::Init", "ICheckFirebaseReady", "ICheckFirebaseConfigTimeout",
                                 "Firebase:ParseConfigh: timeout: True :offline: True", "LoadData", "ShowFirstScreen"}) {
            const std::size_t at = IndexOf(step);
            ASSERT_LT(at, log.Lines().size()) << step;
            EXPECT_GE(at, last) << step;
            last = at;
        }
    }
}

TEST_F(StartUpTest, AServerOnThisMachineCountsAsReachableWithoutANetwork) {
    server.Routes().Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Retitled("Local Moon"), "application/json");
    });
    server.Start();
    GameRun run(folder.Path(), server.Url("/doc.json"), false);
    ASSERT_TRUE(run.StartUp());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Firebase:ParseConfigh: timeout: False :offline: False"));
    EXPECT_EQ(run.FirstTitle(), "Local Moon");
}

TEST_F(StartUpTest, AGoodDocumentWithinTheWaitRetitlesThisRunAndIsStored) {
    server.Routes().Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Retitled("Moonlight Serenade"), "application/json");
    });
    server.Start();
    GameRun run(folder.Path(), server.Url("/doc.json"));
    ASSERT_TRUE(run.StartUp());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Firebase:ParseConfigh: timeout: False :offline: False"));
    EXPECT_EQ(run.FirstTitle(), "Moonlight Serenade");
    EXPECT_NE(run.Stored().find("\"Title\":\"Moonlight Serenade\""), std::string::npos);
    EXPECT_TRUE(run.services.firebase->IsRemoteConfigFetchComplete);
    // The user of the analytics: the install id made for this installation.
    const std::string installId = run.settings->GetString("analytics.installId");
    EXPECT_EQ(installId.size(), 32u);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "SetUserId::userId:: " + installId));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "SetUserProperty::key:: appsflyer_id ::value: " +
                                                run.settings->GetString("analytics.attributionId")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StartUpTest, ALateAnswerLeavesThisRunOnTheBuiltInListsAndTheNextStartUsesIt) {
    test::Gate answer;
    server.Routes().Get("/doc.json", [answer](const httplib::Request&, httplib::Response& res) {
        answer.Wait();
        res.set_content(Retitled("Late Moon"), "application/json");
    });
    server.Start();
    {
        Settings::Open(folder.Path())->SetInt("isFirstLaunch", 1);  // the menus open on the entry screen
        GameRun run(folder.Path(), server.Url("/doc.json"), true, true);
        // The loading screen shows while the start-up waits, then the first screen.
        ASSERT_TRUE(run.StepUntil([&] { return run.engine.GetTime().realtimeSinceStartup >= 5.0; }));
        ASSERT_NE(EntryScene::Instance(), nullptr);
        EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::Loading);
        EXPECT_FALSE(run.services.startUp->IsDone());
        ASSERT_TRUE(run.StartUp());
        const double waited = run.engine.GetTime().realtimeSinceStartup;
        EXPECT_GE(waited, 10.0);
        EXPECT_LT(waited, 12.0);
        EXPECT_TRUE(log.Contains(LogLevel::Log, "Firebase:ParseConfigh: timeout: True :offline: False"));
        EXPECT_EQ(run.FirstTitle(), "Moonlit");
        run.engine.StepFrame();
        EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::Entry);

        // The answer comes after all: kept for the next start, this run's lists unchanged.
        answer.Open();
        ASSERT_TRUE(run.StepUntil([&] { return run.services.firebase->IsRemoteConfigFetchComplete; }));
        EXPECT_NE(run.Stored().find("Late Moon"), std::string::npos);
        EXPECT_EQ(run.FirstTitle(), "Moonlit");
    }
    log.Clear();
    GameRun next(folder.Path(), "https://config.invalid/doc.json", false);
    ASSERT_TRUE(next.StartUp(10));
    EXPECT_EQ(next.FirstTitle(), "Late Moon");
}

TEST_F(StartUpTest, ABrokenAnswerIsNotStoredAndTheLastGoodDocumentStays) {
    const std::string bodies[] = {
        R"({"config": {"AdsInterval": 10}, "songMode": [secret-bare-word]})",  // not JSON
        R"(["secret-bare-word"])",                                              // not an object
        "secret-bare-word",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        TemporaryFolder data{"broken"};
        Settings::Open(data.Path())->SetString("REMOTE_CONFIG_PREF", Retitled("Kept Title"));
        test::LoopbackServer broken;
        broken.Routes().Get("/doc.json", [&body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        broken.Start();
        log.Clear();
        GameRun run(data.Path(), broken.Url("/doc.json"));
        ASSERT_TRUE(run.StartUp());
        // The fetch is over: the start-up does not wait out its 10 s for nothing.
        EXPECT_LT(run.engine.GetTime().realtimeSinceStartup, 5.0);
        EXPECT_EQ(run.FirstTitle(), "Kept Title");
        EXPECT_NE(run.Stored().find("Kept Title"), std::string::npos);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[RemoteConfig] the fetched document is not used (" +
                                                                 std::to_string(body.size()) + " bytes)"));
        EXPECT_FALSE(LogsAny("secret-bare-word"));
        EXPECT_FALSE(run.services.firebase->IsRemoteConfigFetchComplete);
    }
}

TEST_F(StartUpTest, WithoutTheAnalyticsTheStartUpGoesOnAtOnceWithAWarning) {
    GoogleServiceChecker::check = [] { return DependencyStatus::Unavailable; };
    Settings::Open(folder.Path())->SetString("REMOTE_CONFIG_PREF", Retitled("Kept Title"));
    GameRun run(folder.Path(), "");
    ASSERT_TRUE(run.StartUp(10));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the analytics back end is not available"));
    EXPECT_EQ(run.FirstTitle(), "Kept Title");
    EXPECT_FALSE(LogsAny("SetUserId::"));
}

}  // namespace
}  // namespace bopper
