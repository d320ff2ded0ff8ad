// The persistent services object made from the built-in assets: it reads the built-in remote
// configuration and builds the menus' song and week lists from it, without a warning.
#include "scenes/ServicesObject.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Settings are opened and bound before the services object is made, and the built-in assets are
// the one resource root, so what is checked comes from a fresh folder plus those assets. The log
// capture is the first local: it is in place before anything can warn, and as locals die in
// reverse order it also goes last.
TEST(ServicesObject, BuildsTheListsFromTheBuiltInConfigurationAndCatalogues) {
    LogCapture log;
    TemporaryFolder data{"services-object"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    resources.AddRoot(BOPPER_ASSETS);
    Engine engine;
    const ServicesObject services = CreateServicesObject(engine.GetSceneManager(), resources);

    EXPECT_FALSE(services.firebase->GetDefaultConfig().empty());
    const auto& songs = services.globalData->SongSelectionDataList();
    // Id and unlocked state in list order; a song moved within the catalogue fails here just as a
    // missing one does.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Tutorial", true},  {"Moonlit", true},  {"Smoothtalk", true}, {"Encore", false},   {"Sunday", true},
        {"Curfew", false},   {"Heirloom", false}, {"Bootup", true},    {"Overclock", false}, {"Shutdown", false},
        {"Cauldron", true},  {"Hexline", false},  {"Midnight", false},
    };
    // An ASSERT, because the loop indexes expected by the length of songs: a fourteenth song would
    // read past its end.
    ASSERT_EQ(songs.size(), expected.size());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        EXPECT_EQ(songs[i].id(), expected[i].first);
        EXPECT_EQ(songs[i].title(), expected[i].first);  // the menus read scores under the title
        EXPECT_EQ(songs[i].isUnlocked(), expected[i].second) << songs[i].id();
        EXPECT_FALSE(songs[i].week().empty()) << songs[i].id();
        EXPECT_FALSE(songs[i].charIcon().empty()) << songs[i].id();
    }

    const auto& weeks = services.globalData->StoryModeDataList();
    // Stops the test before weeks[3] is read from a shorter list.
    ASSERT_EQ(weeks.size(), 4u);
    EXPECT_EQ(weeks[0].id(), "Week1");
    EXPECT_EQ(weeks[0].title(), "The Crooner");
    EXPECT_EQ(weeks[0].songList(), (std::vector<std::string>{"Moonlit", "Smoothtalk", "Encore"}));
    EXPECT_EQ(weeks[3].title(), "Witching Hour");
    for (const auto& week : weeks)
        for (const auto& song : week.songList()) EXPECT_NE(services.globalData->FindSong(song), nullptr) << song;

    // Checked last, so it covers the lookups above as well as the building of the lists.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bopper
