// The menus' song check on the songs of tests/fixtures/menus/songcheck: Good (three charts),
// Broken (its hard chart cut short), NoMusic (a chart, no music track), NoChart (music, no chart),
// OneChart (its music and its hard chart only), NoNotes (a chart without notes). The music tracks
// are empty files: the check only finds them, so a song whose track would not decode still counts
// as playable here (the match then says so).
#include "app/SongCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "menus/GlobalDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bopper {
namespace {

struct SongCheckTest : ::testing::Test {
    LogCapture log;
    Resources resources;
    void SetUp() override { resources.AddRoot(std::filesystem::path(BOPPER_FIXTURES) / "menus" / "songcheck"); }
};

TEST_F(SongCheckTest, SaysInOneLineWhyASongCannotBePlayed) {
    struct Case {
        const char* song;
        const char* reason;  // the start of it; empty: it plays
    };
    for (const Case& c : {Case{"Good", ""}, Case{"OneChart", ""}, Case{"NoMusic", "its music (NoMusic_Inst) is missing"},
                          Case{"Unknown", "its music (Unknown_Inst) is missing"}, Case{"NoChart", "it has no chart"},
                          Case{"Broken", "the hard chart does not import: "},
                          Case{"NoNotes", "the easy chart does not import: the chart has no \"notes\""},
                          Case{"../Good", "its music (../Good_Inst) is missing"}}) {
        SCOPED_TRACE(c.song);
        const std::string reason = CheckSong(resources, c.song);
        if (*c.reason == '\0') {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        }
        EXPECT_EQ(reason.find('\n'), std::string::npos);
        EXPECT_LE(reason.size(), 140u);
    }
    // The import's own complaint stays in the log too.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Parsing json encountered an error"));
}

TEST_F(SongCheckTest, TheMenusAskOncePerSongAndWarnAboutTheOnesThatCannotBePlayed) {
    Engine engine;
    GlobalDataManager& manager = engine.GetSceneManager().CreateObject("Globals").AddComponent<GlobalDataManager>();
    manager.SetSongCheck(MakeSongCheck(resources));
    EXPECT_EQ(manager.SongUnavailableReason("Good"), "");
    EXPECT_EQ(manager.SongUnavailableReason("NoChart"), "it has no chart");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalDataManager] | NoChart cannot be played: it has no chart"));
}

// Every song the game lists plays: the check finds nothing wrong with the built-in content.
TEST(SongCheck, PassesEveryBuiltInSong) {
    Resources game;
    game.AddRoot(BOPPER_ASSETS);
    game.AddRoot(BOPPER_GENERATED_ASSETS_DIR);
    for (const char* song : {"Tutorial", "Moonlit", "Smoothtalk", "Encore", "Sunday", "Curfew", "Heirloom", "Bootup",
                             "Overclock", "Shutdown", "Cauldron", "Hexline", "Midnight"})
        EXPECT_EQ(CheckSong(game, song), "") << song;
}

}  // namespace
}  // namespace bopper
