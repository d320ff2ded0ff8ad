// The remote-configuration document: stored first, built-in second, none last; parsed into
// a model whose defaults stay where the document is silent and whose lists it replaces.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bopper {
namespace {

struct Tunables {
    std::int32_t interval = 10;
    std::string page = "default";
    static const reflect::ClassInfo<Tunables>& Reflection() {
        static const reflect::ClassInfo<Tunables> info{reflect::Field("interval", &Tunables::interval),
                                                       reflect::Field("page", &Tunables::page)};
        return info;
    }
};

struct Model {
    Tunables config;
    std::vector<std::string> songs{"Tutorial", "Bopeebo"};
    static const reflect::ClassInfo<Model>& Reflection() {
        static const reflect::ClassInfo<Model> info{reflect::Field("config", &Model::config),
                                                    reflect::Field("songs", &Model::songs)};
        return info;
    }
};

struct FirebaseManagerTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"firebase"};
    TemporaryFolder builtIn{"builtin"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    Engine engine;
    FirebaseManager& firebase = engine.GetSceneManager().CreateObject("Services").AddComponent<FirebaseManager>();

    void SetUp() override {
        resources.AddRoot(builtIn.Path());
        firebase.resources = &resources;
    }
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
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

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
    EXPECT_EQ(model.songs, (std::vector<std::string>{"Fresh"}));
    EXPECT_EQ(model.config.interval, 10);
}

TEST_F(FirebaseManagerTest, ABrokenDocumentGivesTheDefaultsAndReportsTheError) {
    struct Case {
        std::string document;
        const char* error;
    };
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
        settings->SetString("REMOTE_CONFIG_PREF", c.document);
        firebase.Init();
        Model model = firebase.ParseConfig<Model>();
        EXPECT_EQ(model.config.interval, 10) << c.document;
        EXPECT_EQ(model.songs.size(), 2u) << c.document;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ParseConfig: error: ")) << c.document;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.error)) << c.document.substr(0, 80);
        for (const auto& line : log.Lines()) EXPECT_LT(line.message.size(), 400u);
    }
}

TEST_F(FirebaseManagerTest, AStoredValueThatIsNotTextIsReportedAndTheBuiltInDocumentUsed) {
    WriteBuiltIn(R"({"config":{"interval":20}})");
    settings->SetInt("REMOTE_CONFIG_PREF", 5);
    firebase.Init();
    EXPECT_EQ(firebase.ParseConfig<Model>().config.interval, 20);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[FirebaseManager] | stored 'REMOTE_CONFIG_PREF' is not a string"));
}

TEST_F(FirebaseManagerTest, WithoutAnAnalyticsBackEndTheCheckEndsAtOnceAndUserCallsDoNothing) {
    std::vector<bool> finished;
    firebase.onCheckFirebaseDependencyFinish = [&](bool done) { finished.push_back(done); };
    firebase.Init();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(firebase.IsFirebaseAnalyticInitSuccess);
    EXPECT_FALSE(firebase.IsRemoteConfigFetchComplete);
    log.Clear();
    firebase.SetUserId("device-1");
    firebase.SetUserProperty("appsflyer_id", "af-1");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace bopper
