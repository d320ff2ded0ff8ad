// The remote-configuration document: stored first, built-in second, none last; parsed into
// a model whose defaults stay where the document is silent and whose lists it replaces.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "sdk/Bootstrap.h"
#include "sdk/firebase/RemoteConfigBackend.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace bopper {
namespace {

// Both members start with a value that no test document uses, so an assertion can tell a default
// that was kept from a value that was read.
struct Tunables {
    std::int32_t interval = 10;
    std::string page = "default";
    // Ties each JSON member name to the field it fills. A document member whose name is not listed
    // here has no field to land in. The function-local static builds the table once, on first use.
    static const reflect::ClassInfo<Tunables>& Reflection() {
        static const reflect::ClassInfo<Tunables> info{reflect::Field("interval", &Tunables::interval),
                                                       reflect::Field("page", &Tunables::page)};
        return info;
    }
};

struct Model {
    Tunables config;
    // Starts with two entries on purpose: a document's list has to replace them, so a result that
    // still holds "Tutorial" would show that the parser appended instead.
    std::vector<std::string> songs{"Tutorial", "Bopeebo"};
    static const reflect::ClassInfo<Model>& Reflection() {
        static const reflect::ClassInfo<Model> info{reflect::Field("config", &Model::config),
                                                    reflect::Field("songs", &Model::songs)};
        return info;
    }
};

// Member order matters. The settings are opened inside the data folder, the scope binds those
// settings, and the manager is a reference into the engine, so each must follow what it depends
// on. Destruction runs in reverse, so the engine and its components go before the settings and
// resources they use.
struct FirebaseManagerTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"firebase"};
    TemporaryFolder builtIn{"builtin"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    Engine engine;
    FirebaseManager& firebase = engine.GetSceneManager().CreateObject("Services").AddComponent<FirebaseManager>();

    // The manager gets its resources here, before a test calls Init, because Init is where the
    // built-in document is looked up.
    void SetUp() override {
        resources.AddRoot(builtIn.Path());
        firebase.resources = &resources;
    }
    // Must run before Init to have an effect. The text is written as given, without a check, and a
    // second call replaces the first file since the stream truncates it.
    void WriteBuiltIn(const char* text) {
        std::filesystem::create_directories(builtIn.Path() / "configs");
        std::ofstream(builtIn.Path() / "configs" / "firebaseconfig.json") << text;
    }
};

TEST_F(FirebaseManagerTest, WithoutAnyDocumentTheModelKeepsItsDefaults) {
    EXPECT_EQ(firebase.ParseConfig<Model>().config.interval, 10);  // before Init: no document yet
    firebase.Init();
    EXPECT_EQ(firebase.GetDefaultConfig(), "");
    Model model = firebase.ParseConfig<Model>();
    EXPECT_EQ(model.config.interval, 10);
    EXPECT_EQ(model.config.page, "default");
    EXPECT_EQ(model.songs, (std::vector<std::string>{"Tutorial", "Bopeebo"}));
    // Having no document is an ordinary state, not a failure: the defaults come back and no error
    // is logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The two documents are not merged. The built-in 99 plays no part once something is stored:
// interval comes from the stored 30, page from the model's default, and the empty stored list
// wipes out both default songs, which shows that an empty list counts as a value.
TEST_F(FirebaseManagerTest, AStoredDocumentWinsOverTheBuiltInOneAndReplacesWhatItNames) {
    WriteBuiltIn(R"({"config":{"interval":99}})");
    settings->SetString("REMOTE_CONFIG_PREF", R"({"config":{"interval":30},"songs":[]})");
    firebase.Init();
    Model model = firebase.ParseConfig<Model>();
    EXPECT_EQ(model.config.interval, 30);
    EXPECT_EQ(model.config.page, "default");
    EXPECT_TRUE(model.songs.empty());
}

TEST_F(FirebaseManagerTest, WithNothingStoredTheBuiltInDocumentIsUsed) {
    WriteBuiltIn(R"({"songs":["Fresh"]})");
    firebase.Init();
    Model model = firebase.ParseConfig<Model>();
    // One entry, not three: the document's list takes the place of the two default songs. The
    // interval, which the document does not mention, stays at 10.
    EXPECT_EQ(model.songs, (std::vector<std::string>{"Fresh"}));
    EXPECT_EQ(model.config.interval, 10);
}

// Any failure must give back a model made wholly of defaults, never a half-filled one. The second
// case shows why it matters: its interval of 30 is valid and comes before the bad "songs", yet 10
// is expected.
TEST_F(FirebaseManagerTest, ABrokenDocumentGivesTheDefaultsAndReportsTheError) {
    struct Case {
        std::string document;
        const char* error;
    };
    // The cases fail at different stages: text that is not JSON, a wrong type in one field, a
    // wrong type at the root, nesting of 100000 levels against a limit of 256, a number too large
    // for a double, and a very long string where an integer belongs. In the last one the JSON
    // escape for character 7 is decoded while parsing and written as \x07 in the error, so no raw
    // control character gets into the log.
    const Case cases[] = {
        {"{\"config\":{\"interval\":30},\"songs\":[bare]}", "parse error"},  // a parameter that is not JSON
        {R"({"config":{"interval":30},"songs":"Fresh"})", "Path 'songs'"},   // JSON of the wrong shape
        {"[1,2]", "Error converting value"},
        {"{\"songs\":" + std::string(100000, '[') + "}", "the document nests deeper than 256 levels"},
        {"{\"songs\":1e999}", "number overflow"},
        {R"({"config":{"interval":"\u0007)" + std::string(1000000, 'x') + "\"}}", "Error converting value \"\\x07xxx"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The same manager serves all cases. Init has to run again after each change, because
        // ParseConfig works on the document that Init picked up.
        settings->SetString("REMOTE_CONFIG_PREF", c.document);
        firebase.Init();
        Model model = firebase.ParseConfig<Model>();
        EXPECT_EQ(model.config.interval, 10) << c.document;
        EXPECT_EQ(model.songs.size(), 2u) << c.document;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ParseConfig: error: ")) << c.document;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.error)) << c.document.substr(0, 80);
        // The last document is over a million characters long, so an error that quoted its value
        // in full would flood the log. The bound checks that quoted text is cut short.
        for (const auto& line : log.Lines()) EXPECT_LT(line.message.size(), 400u);
    }
}

TEST_F(FirebaseManagerTest, AStoredValueThatIsNotTextIsReportedAndTheBuiltInDocumentUsed) {
    WriteBuiltIn(R"({"config":{"interval":20}})");
    // The key exists but holds an integer. It is treated as if nothing were stored, apart from the
    // warning, so the built-in interval of 20 is used instead of the default 10.
    settings->SetInt("REMOTE_CONFIG_PREF", 5);
    firebase.Init();
    EXPECT_EQ(firebase.ParseConfig<Model>().config.interval, 20);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[FirebaseManager] | stored 'REMOTE_CONFIG_PREF' is not a string"));
}

// The callback is already in the list when Init returns, with no frame stepped. Its argument true
// means that the check is over, not that analytics work: the success flag is false at the same
// moment. Code waiting on the callback must read that flag as well.
TEST_F(FirebaseManagerTest, WithoutAnAnalyticsBackEndTheCheckEndsAtOnceAndUserCallsDoNothing) {
    std::vector<bool> finished;
    firebase.onCheckFirebaseDependencyFinish = [&](bool done) { finished.push_back(done); };
    firebase.Init();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(firebase.IsFirebaseAnalyticInitSuccess);
    EXPECT_FALSE(firebase.IsRemoteConfigFetchComplete);
    // Clears what Init logged, so the empty log below proves that both user calls return silently
    // while analytics are not up.
    log.Clear();
    firebase.SetUserId("device-1");
    firebase.SetUserProperty("appsflyer_id", "af-1");
    EXPECT_TRUE(log.Lines().empty());
}


// With the SDK's container and our remote-configuration back end: the analytics check, the fetch
// and what becomes of the document.
namespace fetching {

using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::RemoteConfigBackend;
using Corvane::QuorumSDK::Core::TaskStatus;

struct FirebaseFetchTest : FirebaseManagerTest {
    // The SDK's configuration assets: a test's own first, then the game's.
    TemporaryFolder sdkFolder{"sdk-assets"};
    Resources sdkAssets;
    RemoteConfigBackend* backend = nullptr;
    // Holds one entry per completion call. An empty list therefore means the callback never ran,
    // which is not the same as a single false.
    std::vector<bool> completions;

    // Adds to the base set-up, which has to run first because it gives the resources their root
    // and the manager its resources. The back end gets its settings, resources and clock before
    // Bootstrap is added, and before any frame runs.
    void SetUp() override {
        FirebaseManagerTest::SetUp();
        sdkAssets.AddRoot(sdkFolder.Path());
        sdkAssets.AddRoot(BOPPER_ASSETS);
        SceneObject& services = *engine.GetSceneManager().Find("Services");
        backend = &services.AddComponent<RemoteConfigBackend>();
        backend->settings = settings.get();
        backend->resources = &resources;
        // A fixed clock makes the logged times predictable: 1,000,000,000 seconds after the epoch
        // is 2001-09-09 01:46:40 UTC, the fetch time the tests expect.
        backend->now = [] { return std::chrono::system_clock::from_time_t(1'000'000'000); };
        engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&sdkAssets);
        firebase.onRemoteConfigFetchComplete = [this](bool done) { completions.push_back(done); };
    }
    // Init, then frames until the fetch is over.
    void InitAndFetch() {
        firebase.Init();
        // Waits for the fetch to be over, which also covers failed and throttled ones;
        // IsRemoteConfigFetchComplete is the flag for success. A failed ASSERT leaves this helper
        // only, so the calling test goes on to its own checks.
        ASSERT_TRUE(test::StepUntil(engine, [this] { return firebase.IsRemoteConfigFetchOver(); }, 2000));
    }
    // Searches the lines of every level, unlike ContainsSubstring, which takes one. That makes it
    // the right check for text that must not appear anywhere.
    bool Logged(std::string_view part) const {
        for (const auto& line : log.Lines())
            if (line.message.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(FirebaseFetchTest, TwoKeysMakeADocumentOfExactlyThoseMembersInKeyOrderLoggedByItsSizeAndKeys) {
    WriteBuiltIn(R"({"config": {"AdsInterval": 30}, "songMode": []})");
    InitAndFetch();
    // The source text has spaces after its colons and commas and this has none: the document is
    // put together from the fetched keys, not copied from the file. It comes to 43 bytes, the size
    // the log line must report.
    const std::string expected = R"({"config":{"AdsInterval":30},"songMode":[]})";
    EXPECT_EQ(firebase.GetDefaultConfig(), expected);
    EXPECT_EQ(settings->GetString("REMOTE_CONFIG_PREF"), expected);
    EXPECT_TRUE(firebase.IsRemoteConfigFetchComplete);
    EXPECT_EQ(completions, std::vector<bool>{true});
    Model model = firebase.ParseConfig<Model>();
    EXPECT_EQ(model.config.interval, 10);  // the model names it "interval": the document's member is not its
    EXPECT_EQ(model.config.page, "default");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "ShowAllConfigs::: " + std::to_string(expected.size()) +
                                                " bytes, keys: config, songMode"));
    EXPECT_FALSE(Logged("AdsInterval"));  // the document itself is never logged
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] Remote data loaded and ready (last fetch "
                                            "time 2001-09-09 01:46:40 UTC)."));
}

TEST_F(FirebaseFetchTest, AParameterThatIsNotJsonTextLeavesTheLastGoodDocumentStored) {
    const std::string good = R"({"config":{"interval":25}})";
    settings->SetString("REMOTE_CONFIG_PREF", good);
    // The fetched document would contain this valid interval of 40 next to a bare hello. One bad
    // member rejects the whole document, so the interval read back below is the stored 25, not 40.
    WriteBuiltIn(R"({"config": {"interval": 40}})");
    // The remote-config service installs a default of type String as its bare text: not JSON
    // inside the document.
    std::ofstream(sdkFolder.Path() / "FirebaseRemoteConfig.json")
        << R"({"remoteConfigFetchTimeExpire": 1, "DefaultConfigs": [{"Key": "greeting", "Value": "hello", "Type": 0}]})";
    InitAndFetch();
    EXPECT_EQ(settings->GetString("REMOTE_CONFIG_PREF"), good);
    // The document in memory falls back as well as the stored one, so parsing in the same session
    // goes on working.
    EXPECT_EQ(firebase.GetDefaultConfig(), good);
    EXPECT_EQ(firebase.ParseConfig<Model>().config.interval, 25);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "it is not stored and the last good one stays"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "keys: config, greeting"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] SetDefault greeting = hello"));
    EXPECT_FALSE(Logged("\"greeting\":hello"));  // the document is not logged, broken or not
}

TEST_F(FirebaseFetchTest, WithNoKeysTheStoredDocumentStaysAsItWas) {
    const std::string stored = R"({"songs":["Kept"]})";
    settings->SetString("REMOTE_CONFIG_PREF", stored);
    // An empty object gives the back end no keys. The manager must take that as nothing to store,
    // since writing an empty document would wipe out the songs kept from before.
    WriteBuiltIn("{}");
    InitAndFetch();
    EXPECT_EQ(settings->GetString("REMOTE_CONFIG_PREF"), stored);
    EXPECT_EQ(firebase.ParseConfig<Model>().songs, (std::vector<std::string>{"Kept"}));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "ShowAllConfigs::: 0 bytes, keys: none"));
}

TEST_F(FirebaseFetchTest, TheUserIsSetOnlyOnceTheAnalyticsAreUp) {
    firebase.Init();
    firebase.SetUserId("install-1");
    // Init has returned but no frame has run, so the analytics are not up yet and the call leaves
    // no trace. The same call is repeated once the success flag is set, and only then is it
    // logged.
    EXPECT_FALSE(Logged("SetUserId"));
    ASSERT_TRUE(test::StepUntil(engine, [this] { return firebase.IsFirebaseAnalyticInitSuccess; }, 100));
    firebase.SetUserId("install-1");
    firebase.SetUserProperty("appsflyer_id", "attribution-1");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "SetUserId::userId:: install-1"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "SetUserProperty::key:: appsflyer_id ::value: attribution-1"));
}

// The two endings differ in more than their line. A server error runs the completion callback with
// false, while a throttled fetch does not run it at all, so code that waits on the callback alone
// would wait forever. The throttled line names a time 60 seconds after the fixed clock: 01:46:40
// becomes 01:47:40.
TEST_F(FirebaseFetchTest, EveryWayAFetchEndsHasItsLineAndChangesNothingStored) {
    struct Case {
        int status;
        LogLevel level;
        std::string line;
        std::vector<bool> completions;
    };
    const Case cases[] = {
        {500, LogLevel::Error, "[RemoteConfig] [RemoteConfig] Fetch encountered an error.", {false}},
        {429, LogLevel::Log, "[RemoteConfig] [RemoteConfig] Fetch throttled until 2001-09-09 01:47:40 UTC", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        test::LoopbackServer server;
        // The body is valid JSON in both cases, so the status alone decides how the fetch ends.
        // Capturing the case by reference is fine because the server is destroyed at the end of
        // each pass, before the case is.
        server.Routes().Get("/doc.json", [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content("{}", "application/json");
        });
        server.Start();
        settings->SetString("REMOTE_CONFIG_PREF", R"({"songs":["Kept"]})");
        // Each pass starts a server of its own, so the address has to be set again before Init
        // asks for the document.
        settings->Override("remoteConfig.url", server.Url("/doc.json"));
        // The fixture is shared by both passes. Without these two resets, the first pass's error
        // line and its false would still be there when the second is checked.
        log.Clear();
        completions.clear();
        InitAndFetch();
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(firebase.IsRemoteConfigFetchComplete);
        EXPECT_EQ(settings->GetString("REMOTE_CONFIG_PREF"), R"({"songs":["Kept"]})");
    }
}

TEST_F(FirebaseFetchTest, AFetchThatEndsWhileALaterOneIsInFlightFindsItPending) {
    // The manager's request is answered only once the later one has been asked for, and the later
    // one only when the test ends, so the order does not depend on how the two race.
    std::atomic<int> requests{0};
    test::LoopbackServer server;
    // After the server: the gates open (at the latest when they go) before it stops.
    test::Gate answerFirst, release;
    // The first request waits on one gate and later ones on the other. The handler holds copies of
    // the gates, and opening the test's own gate lets the waiting copy through.
    server.Routes().Get("/doc.json", [&requests, answerFirst, release](const httplib::Request&, httplib::Response& res) {
        (++requests == 1 ? answerFirst : release).Wait();
        res.set_content(R"({"songs":["Fresh"]})", "application/json");
    });
    server.Start();
    settings->Override("remoteConfig.url", server.Url("/doc.json"));
    firebase.Init();
    // The later fetch may start only after the server has counted the manager's request. Otherwise
    // the later one could arrive first and take the gate meant for the manager's.
    ASSERT_TRUE(test::StepUntil(engine, [&] { return requests == 1; }, 5000));
    backend->FetchAsync(std::chrono::seconds(0), {});
    answerFirst.Open();
    ASSERT_TRUE(test::StepUntil(engine, [this] { return firebase.IsRemoteConfigFetchOver(); }, 5000));
    // The manager's own request was answered in full, yet the status it reads is that of the
    // latest fetch, which is still held at its gate. It ends its wait with this line and does not
    // count the fetch as complete.
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[RemoteConfig] [RemoteConfig] Latest Fetch call still pending."));
    EXPECT_FALSE(firebase.IsRemoteConfigFetchComplete);
}

}  // namespace fetching

}  // namespace
}  // namespace bopper
