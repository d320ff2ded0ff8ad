// The process-wide manager: the remote configuration it parses, and the player data file.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "menus/GlobalDataManager.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bopper {
namespace {

// The store is opened in the temporary folder and bound before the engine and the manager are
// made, so the manager never meets an unbound store. The player file goes into the same folder.
struct GlobalDataManagerTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"globaldata"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Engine engine;
    SceneObject& globals = engine.GetSceneManager().CreateObject("Globals");
    GlobalDataManager& manager = globals.AddComponent<GlobalDataManager>();

    // The manager already exists when the path is set, so it has to look the path up when it loads
    // or clears, not when it is created.
    void SetUp() override { engine.GetApplication().persistentDataPath = folder.Path().string(); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next call reads it.
    void WritePlayerData(const char* text) { std::ofstream(folder.Path() / "data.bopper") << text; }
};

TEST_F(GlobalDataManagerTest, StartsWithAFreshSessionAndTheConfigurationDefaults) {
    EXPECT_EQ(GlobalDataManager::Instance(), &manager);
    EXPECT_TRUE(manager.IsFirstLoadingGame());
    EXPECT_TRUE(manager.SessionData().RemainingSongs.empty());
    // The manager has no configuration yet, but FirebaseConfig() can still be read and gives the
    // defaults.
    EXPECT_FALSE(manager.HasFirebaseConfig());
    EXPECT_EQ(manager.FirebaseConfig().config.AdsInterval, 10);
    EXPECT_TRUE(manager.FirebaseConfig().config.isRatingPopupActive);
    EXPECT_FALSE(manager.FirebaseConfig().config.GetUrlApp().empty());
}

TEST_F(GlobalDataManagerTest, ParsesTheStoredRemoteConfiguration) {
    auto& firebase = globals.AddComponent<FirebaseManager>();
    // Leaves out the application's address and the rating switch on purpose: a field missing from
    // the JSON keeps its default, while AdsInterval changes from 10 to 30.
    settings->SetString("REMOTE_CONFIG_PREF",
                        R"({"config":{"AdsInterval":30},"songMode":[],)"
                        R"("storyMode":[{"Id":"week1","Title":"Week 1","SongList":["Bopeebo","Fresh"]}]})");
    // The order counts: the value is stored, Init lets the Firebase manager take it up, and only
    // then does the global manager parse it.
    firebase.Init();
    manager.SetFirebaseConfig();

    ASSERT_TRUE(manager.HasFirebaseConfig());
    const FirebaseConfigManager& remote = manager.FirebaseConfig();
    EXPECT_EQ(remote.config.AdsInterval, 30);
    EXPECT_EQ(remote.config.urlAndroidApp, FirebaseConfig::DefaultAndroidUrl());
    EXPECT_TRUE(remote.songMode.empty());
    ASSERT_EQ(remote.storyMode.size(), 1u);
    EXPECT_EQ(remote.storyMode[0].SongList, (std::vector<std::string>{"Bopeebo", "Fresh"}));
}

TEST_F(GlobalDataManagerTest, WithoutAFirebaseManagerTheDefaultsAreUsedWithAWarning) {
    manager.SetFirebaseConfig();
    // Falling back to the defaults counts as having a configuration, so this turns true although
    // nothing was received. The warning is what tells the two apart.
    EXPECT_TRUE(manager.HasFirebaseConfig());
    EXPECT_EQ(manager.FirebaseConfig().config.AdsInterval, 10);
    EXPECT_TRUE(manager.FirebaseConfig().storyMode.empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no FirebaseManager"));
}

TEST_F(GlobalDataManagerTest, LoadDataReadsThePlayerFileOnlyWhenThereIsOne) {
    manager.LoadData();
    EXPECT_TRUE(log.Lines().empty());  // no file, no message

    // An empty object is valid player data and loads with a message, unlike the missing file
    // above, which is passed over silently.
    WritePlayerData("{}");
    manager.LoadData();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Load player data successfully"));

    // Without this the success line of the previous load would still be in the log and the last
    // check would fail.
    log.Clear();
    WritePlayerData("not json");
    manager.LoadData();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Problem when loading player data , "));
    EXPECT_FALSE(log.Contains(LogLevel::Log, "Load player data successfully"));
}

TEST_F(GlobalDataManagerTest, ClearDataDeletesThePlayerFileButNoStoredValue) {
    WritePlayerData("{}");
    // Scores are kept in the settings store and not in the player file, so the 100 is still there
    // after the file is deleted.
    manager.GlobalData().SongAddScore("Tutorial_easy", 100);
    manager.ClearData();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data.bopper"));
    EXPECT_EQ(manager.GlobalData().SongGetScore("Tutorial_easy"), 100);
}

}  // namespace
}  // namespace bopper
