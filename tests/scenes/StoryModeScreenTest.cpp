// The story screen as a player meets it on the headless platform: the week remembered across
// scene loads and launches (and a stored index the list no longer has), paging both ways with
// wrapping, the rows reused from a longer week, lock marks and the hint in place of the play
// button, a song that cannot be played, the week's best scores at the chosen difficulty, the
// tutorial week without a difficulty selector, the background layers' fade, playing a week, an
// empty week list, keys and controller, and the layout drawn at two screen shapes.
#include "EntryGame.h"
#include "MenuScreenCheck.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "menus/BackgroundFade.h"
#include "menus/StoryModeMenu.h"
#include "menus/StorySongElement.h"
#include "menus/StorySongTrack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Three weeks: the tutorial; "Five", five songs with Encore still locked; "Three", three unlocked
// songs.
constexpr const char* kWeeks = R"({
  "songMode": [
    {"Id": "Tutorial", "Title": "Tutorial", "IsUnlock": true},
    {"Id": "Moonlit", "Title": "Moonlit", "IsUnlock": true},
    {"Id": "Smoothtalk", "Title": "Smoothtalk", "IsUnlock": true},
    {"Id": "Encore", "Title": "Encore", "IsUnlock": false},
    {"Id": "Sunday", "Title": "Sunday", "IsUnlock": true},
    {"Id": "Curfew", "Title": "Curfew", "IsUnlock": true},
    {"Id": "Bootup", "Title": "Bootup", "IsUnlock": true},
    {"Id": "Overclock", "Title": "Overclock", "IsUnlock": true},
    {"Id": "Shutdown", "Title": "Shutdown", "IsUnlock": true}],
  "storyMode": [
    {"Id": "Tutorial", "Title": "Tutorial", "SongList": ["Tutorial"]},
    {"Id": "Week1", "Title": "Five", "SongList": ["Moonlit", "Smoothtalk", "Encore", "Sunday", "Curfew"]},
    {"Id": "Week3", "Title": "Three", "SongList": ["Bootup", "Overclock", "Shutdown"]}]})";

struct StoryModeScreenTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"story-screen"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    std::unique_ptr<StoredSettings::Scope> bound = std::make_unique<StoredSettings::Scope>(*settings);
    std::unique_ptr<EntryGame> game;

    void Start(const std::string& document = kWeeks) {
        game = std::make_unique<EntryGame>(document);
        game->Launch();
    }
    // The entry screen's Story mode button.
    void OpenStory() { game->Click("Entry/StoryMode"); }
    StoryModeMenu& Menu() { return *game->Find("StoryMode").GetComponent<StoryModeMenu>(); }
    StorySongElement& Panel() { return *Menu()._curStorySongElement; }
    std::string PanelPath() { return "StoryMode/Week/" + Panel().GetSceneObject().Name(); }
    std::string WeekTitle() { return Panel()._title->text; }
    int StoredIndex() { return settings->GetInt(std::string(StoredKeys::storyModeCurSongModelIndex), -1); }
    // The rows that show, by name, and those of them with the lock mark.
    std::vector<std::string> ShownRows() {
        std::vector<std::string> names;
        for (const StorySongTrack* row : Panel().trackList())
            if (row->GetSceneObject().IsActiveSelf()) names.push_back(row->_trackName->text);
        return names;
    }
    std::vector<std::string> LockedRows() {
        std::vector<std::string> names;
        for (const StorySongTrack* row : Panel().trackList())
            if (row->GetSceneObject().IsActiveSelf() && row->IsLockShown()) names.push_back(row->_trackName->text);
        return names;
    }
};

TEST_F(StoryModeScreenTest, AStoredIndexBeyondTheListShowsTheFirstWeekAndStoresZero) {
    settings->SetInt(std::string(StoredKeys::storyModeCurSongModelIndex), 5);
    Start();
    OpenStory();
    EXPECT_EQ(WeekTitle(), "Tutorial");
    EXPECT_EQ(Menu().curIndex(), 0u);
    EXPECT_EQ(StoredIndex(), 0);
}

TEST_F(StoryModeScreenTest, PagingWrapsBothWaysStoresEachWeekAndLogs) {
    Start();
    OpenStory();
    ASSERT_EQ(WeekTitle(), "Tutorial");
    game->Click("StoryMode/PrevWeek");
    EXPECT_EQ(WeekTitle(), "Three");
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "StoryMode | OnPrevClicked"));
    game->Click("StoryMode/NextWeek");
    EXPECT_EQ(WeekTitle(), "Tutorial");
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "StoryMode | OnNextClicked"));
    game->Click("StoryMode/NextWeek");
    EXPECT_EQ(WeekTitle(), "Five");
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(Panel().GetSceneObject().Name(), "Element | Five");
}

TEST_F(StoryModeScreenTest, TheWeekShownIsRememberedAcrossSceneLoadsAndLaunches) {
    Start();
    OpenStory();
    game->Click("StoryMode/PrevWeek");
    ASSERT_EQ(WeekTitle(), "Three");

    // The entry scene loaded again (as after a match): the same week.
    game->Launch();
    OpenStory();
    EXPECT_EQ(WeekTitle(), "Three");

    // A new launch: a new process on the same data folder, its own settings store.
    game.reset();
    bound.reset();
    settings.reset();
    settings = Settings::Open(folder.Path());
    bound = std::make_unique<StoredSettings::Scope>(*settings);
    Start();
    OpenStory();
    EXPECT_EQ(WeekTitle(), "Three");
    EXPECT_EQ(StoredIndex(), 2);
}

TEST_F(StoryModeScreenTest, AShorterWeekReusesTheRowsAndHidesTheRest) {
    Start();
    OpenStory();
    game->Click("StoryMode/NextWeek");
    EXPECT_THAT(ShownRows(), ElementsAre("Moonlit", "Smoothtalk", "Encore", "Sunday", "Curfew"));
    const std::vector<StorySongTrack*> rows = Panel().trackList();
    game->Click("StoryMode/NextWeek");
    EXPECT_THAT(ShownRows(), ElementsAre("Bootup", "Overclock", "Shutdown"));
    // The same five rows: three shown, two hidden, none made or removed.
    EXPECT_EQ(Panel().trackList(), rows);
    EXPECT_EQ(game->Find(PanelPath() + "/Tracks").Children().size(), 5u);
    EXPECT_FALSE(rows[3]->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(rows[4]->GetSceneObject().IsActiveSelf());
    // Back to the tutorial: one row, still the first of the same five.
    game->Click("StoryMode/NextWeek");
    EXPECT_THAT(ShownRows(), ElementsAre("Tutorial"));
    EXPECT_EQ(Panel().trackList(), rows);
}

TEST_F(StoryModeScreenTest, AWeekWithALockedSongShowsTheHintAndTheLockUntilTheSongIsUnlocked) {
    Start();
    OpenStory();
    game->Click("StoryMode/NextWeek");
    ASSERT_EQ(WeekTitle(), "Five");
    EXPECT_FALSE(game->Shown("StoryMode/Play"));
    EXPECT_TRUE(game->Shown("StoryMode/UnlockHint"));
    EXPECT_THAT(game->TextOf("StoryMode/UnlockHint"), ::testing::HasSubstr("Song selection"));
    EXPECT_THAT(LockedRows(), ElementsAre("Encore"));
    EXPECT_FALSE(Panel().isUnlockedAll());

    game->Click("StoryMode/NextWeek");
    EXPECT_TRUE(game->Shown("StoryMode/Play"));
    EXPECT_FALSE(game->Shown("StoryMode/UnlockHint"));
    EXPECT_TRUE(LockedRows().empty());

    // Unlocked meanwhile (on the song-selection screen): showing the screen again shows it so.
    game->Click("StoryMode/PrevWeek");
    game->Data().GlobalData().SongUnlock("Encore", true);
    game->Click("StoryMode/Back");
    OpenStory();
    EXPECT_EQ(WeekTitle(), "Five");
    EXPECT_TRUE(LockedRows().empty());
    EXPECT_TRUE(game->Shown("StoryMode/Play"));
}

// The week's best completed total at the difficulty, none before a week was completed; beside it,
// labelled a session total, the largest total stored under one of its songs (a song played alone
// stores its own score, a week's song the week's total so far), which says nothing of a week.
TEST_F(StoryModeScreenTest, TheWeekShowsItsBestCompletedTotalAndItsSongsBestSessionTotalApart) {
    GlobalData progress;
    settings->SetInt("Bootup_hard", 120);
    settings->SetInt("Overclock_hard", 300);
    settings->SetInt("Shutdown_hard", 0);
    settings->SetInt("Bootup_easy", 40);
    Start();
    ASSERT_TRUE(progress.SongRecordBest("Shutdown", SongSelectionMode::hard, 450));
    // Week totals are kept under the week's id, never under its title.
    ASSERT_TRUE(progress.WeekRecordBest("Three", SongSelectionMode::hard, 999));
    OpenStory();
    game->Click("StoryMode/PrevWeek");
    ASSERT_EQ(WeekTitle(), "Three");
    const std::string mode = PanelPath() + "/Mode";
    EXPECT_EQ(game->TextOf(PanelPath() + "/ScoreCaption"), "Best week total");
    EXPECT_EQ(game->TextOf(PanelPath() + "/SessionCaption"), "Best session total");
    EXPECT_EQ(game->TextOf(mode + "/Label"), "EASY");
    // The songs' stored session totals are the session figure; no week was completed.
    EXPECT_EQ(game->TextOf(PanelPath() + "/WeekBest"), StorySongElement::kNoWeekPlayed);
    EXPECT_EQ(game->TextOf(PanelPath() + "/HighScore"), "40");
    game->Click(mode + "/Next");
    EXPECT_EQ(game->TextOf(mode + "/Label"), "NORMAL");
    EXPECT_EQ(game->TextOf(PanelPath() + "/WeekBest"), StorySongElement::kNoWeekPlayed);
    EXPECT_EQ(game->TextOf(PanelPath() + "/HighScore"), "0");
    game->Click(mode + "/Next");
    EXPECT_EQ(game->TextOf(mode + "/Label"), "HARD");
    EXPECT_EQ(Panel().curSongSelectionMode(), SongSelectionMode::hard);
    EXPECT_EQ(game->TextOf(PanelPath() + "/WeekBest"), StorySongElement::kNoWeekPlayed);
    EXPECT_EQ(game->TextOf(PanelPath() + "/HighScore"), "300");

    // Two weeks completed at hard: the better total stands.
    ASSERT_TRUE(progress.WeekRecordBest("Week3", SongSelectionMode::hard, 61550));
    ASSERT_TRUE(progress.WeekRecordBest("Week3", SongSelectionMode::hard, 52000));
    game->Click(mode + "/Next");
    game->Click(mode + "/Prev");
    EXPECT_EQ(game->TextOf(PanelPath() + "/WeekBest"), "61550");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Three | OnNextClicked"));
    // Forward from hard wraps to easy, back from easy to hard.
    game->Click(mode + "/Next");
    EXPECT_EQ(game->TextOf(mode + "/Label"), "EASY");
    game->Click(mode + "/Prev");
    EXPECT_EQ(game->TextOf(mode + "/Label"), "HARD");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Three | OnPrevClicked"));
}

TEST_F(StoryModeScreenTest, TheTutorialWeekHidesTheDifficultySelectorAndTheNextShowsIt) {
    Start();
    OpenStory();
    ASSERT_EQ(WeekTitle(), "Tutorial");
    EXPECT_FALSE(game->Shown(PanelPath() + "/Mode"));
    game->Click("StoryMode/NextWeek");
    EXPECT_TRUE(game->Shown(PanelPath() + "/Mode"));
    EXPECT_EQ(game->TextOf(PanelPath() + "/Mode/Label"), "EASY");
}

TEST_F(StoryModeScreenTest, TheBackgroundLayersFadeToTheWeeksColoursInHalfASecond) {
    Start();
    OpenStory();
    game->Click("StoryMode/PrevWeek");
    const StorySongModel& week = game->Data().StoryModeDataList()[2];
    BackgroundFade& layer1 = *Menu()._backgroundLayer1;
    BackgroundFade& layer2 = *Menu()._backgroundLayer2;
    EXPECT_EQ(layer1.Target(), week.backgroundColor());
    EXPECT_EQ(layer2.Target(), week.backgroundColorLayer2());
    EXPECT_TRUE(layer1.GetSceneObject().IsActiveInHierarchy());
    // The headless frame is 1/60 s: 0.5 s is 30 frames, and a couple more to land.
    game->Frames(32);
    EXPECT_EQ(layer1.image->color, week.backgroundColor());
    EXPECT_EQ(layer2.image->color, week.backgroundColorLayer2());
    // Both layers belong to the story screen alone.
    game->Click("StoryMode/Back");
    EXPECT_FALSE(layer1.GetSceneObject().IsActiveInHierarchy());
    EXPECT_FALSE(layer2.GetSceneObject().IsActiveInHierarchy());
}

TEST_F(StoryModeScreenTest, PlayStartsTheWeekAsOneSessionAndTheMatchComesBackToTheStoryScreen) {
    Start();
    OpenStory();
    game->Click("StoryMode/PrevWeek");
    game->Click(PanelPath() + "/Mode/Prev");  // hard
    game->Click("StoryMode/Play");
    game->Frames(1);
    EXPECT_THAT(game->matchLoads, ElementsAre("GamePlay"));
    EXPECT_EQ(game->Session().Mode, ScreenType::StoryMode);
    EXPECT_EQ(game->Session().Title, "Week3");
    EXPECT_EQ(game->Session().songMode, SongSelectionMode::hard);
    EXPECT_THAT(game->Session().RemainingSongs, ElementsAre("Bootup", "Overclock", "Shutdown"));

    game->Launch();
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::StoryMode);
    EXPECT_TRUE(game->Shown("StoryMode"));
    EXPECT_EQ(WeekTitle(), "Three");
}

TEST_F(StoryModeScreenTest, ASongThatCannotBePlayedShowsWhyOnItsRowAndTheWeekDoesNotPlay) {
    game = std::make_unique<EntryGame>(kWeeks);
    game->Data().SetSongCheck([](const std::string& id) {
        return id == "Overclock" ? std::string(
                                       "the chart SongData/Overclock_hard is missing and its music cannot be "
                                       "read, so nothing of it can be played at all")
                                 : std::string();
    });
    game->Launch();
    OpenStory();
    game->Click("StoryMode/PrevWeek");
    ASSERT_EQ(WeekTitle(), "Three");
    EXPECT_FALSE(game->Shown("StoryMode/Play"));
    EXPECT_TRUE(game->Shown("StoryMode/UnlockHint"));
    EXPECT_EQ(game->TextOf("StoryMode/UnlockHint"), StoryModeMenu::kUnavailableHint);
    const StorySongTrack& row = *Panel().trackList()[1];
    ASSERT_TRUE(row._trackUnavailable->GetSceneObject().IsActiveSelf());
    // One line: shortened to its box, ending in an ellipsis.
    EXPECT_THAT(row._trackUnavailable->text, ::testing::StartsWith("the chart"));
    EXPECT_THAT(row._trackUnavailable->text, ::testing::EndsWith("\xE2\x80\xA6"));
    EXPECT_FALSE(Panel().trackList()[0]->_trackUnavailable->GetSceneObject().IsActiveSelf());
    // The other weeks play; back on this one, it still does not.
    game->Click("StoryMode/NextWeek");
    EXPECT_EQ(WeekTitle(), "Tutorial");
    EXPECT_TRUE(game->Shown("StoryMode/Play"));
    game->Click("StoryMode/PrevWeek");
    EXPECT_EQ(WeekTitle(), "Three");
    EXPECT_FALSE(game->Shown("StoryMode/Play"));
}

TEST_F(StoryModeScreenTest, WithoutAnyWeekTheScreenSaysSoAndOffersNoPlay) {
    // A content folder whose song catalogue and configuration are the built-in ones but which
    // has no week catalogue at all.
    TemporaryFolder content{"story-no-weeks"};
    std::filesystem::create_directories(content.Path() / "configs");
    for (const char* file : {"SongSelectionModeData.json", "configs/firebaseconfig.json"})
        std::filesystem::copy_file(std::filesystem::path(BOPPER_ASSETS) / file, content.Path() / file);
    game = std::make_unique<EntryGame>(std::string(), std::vector<std::string>{content.Path().string()}, false);
    ASSERT_TRUE(game->Data().StoryModeDataList().empty());
    game->Launch();
    OpenStory();
    EXPECT_TRUE(game->Shown("StoryMode/NoWeeks"));
    EXPECT_EQ(game->TextOf("StoryMode/NoWeeks"), "No story weeks");
    for (const char* hidden : {"StoryMode/Play", "StoryMode/UnlockHint", "StoryMode/PrevWeek", "StoryMode/NextWeek"})
        EXPECT_FALSE(game->Shown(hidden)) << hidden;
    EXPECT_FALSE(Panel().GetSceneObject().IsActiveSelf());
    // The way back still works.
    game->Press(Key::Escape);
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Entry);
    EXPECT_TRUE(game->matchLoads.empty());
}

TEST_F(StoryModeScreenTest, KeysAndTheControllerPageChooseAndPlay) {
    settings->SetInt(std::string(StoredKeys::storyModeCurSongModelIndex), 2);
    Start();
    OpenStory();
    ASSERT_EQ(WeekTitle(), "Three");
    EXPECT_EQ(game->Focused("StoryMode"), "Play");
    // Up from the play button reaches the difficulty selector; Enter cycles it.
    game->Press(Key::Up);
    const std::string onMode = game->Focused("StoryMode");
    EXPECT_TRUE(onMode == "Prev" || onMode == "Next") << onMode;
    game->Press(Key::Enter);
    EXPECT_NE(Panel().curSongSelectionMode(), SongSelectionMode::easy);
    // Right, far enough, lands on the next-week button; its press pages and wraps.
    for (int i = 0; i < 4 && game->Focused("StoryMode") != "NextWeek"; ++i) game->Press(Key::Right);
    ASSERT_EQ(game->Focused("StoryMode"), "NextWeek");
    game->Press(ControllerButton::A);
    EXPECT_EQ(WeekTitle(), "Tutorial");
    game->Press(ControllerButton::A);
    game->Press(ControllerButton::A);
    ASSERT_EQ(WeekTitle(), "Three");
    // Paging starts each week at easy.
    EXPECT_EQ(Panel().curSongSelectionMode(), SongSelectionMode::easy);
    for (int i = 0; i < 4 && game->Focused("StoryMode") != "Play"; ++i) game->Press(ControllerButton::DPadDown);
    ASSERT_EQ(game->Focused("StoryMode"), "Play");
    game->Press(Key::Enter);
    game->Frames(1);
    EXPECT_THAT(game->matchLoads, ElementsAre("GamePlay"));

    game->Launch();
    game->Press(ControllerButton::B);
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Entry);
}

// Drawn offscreen at 16:9 and at 19.5:9 with a notch: the named elements inside the safe area, no
// two buttons over each other, and the focus ring round the focused button only.
TEST_F(StoryModeScreenTest, TheScreenFitsTheSafeAreaAndDrawsTheFocus) {
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    settings->SetInt(std::string(StoredKeys::storyModeCurSongModelIndex), 1);
    Start();
    OpenStory();
    for (const menu_check::Shape& shape : menu_check::Shapes()) {
        SCOPED_TRACE(shape.name);
        OffscreenTarget target{shape.width, shape.height};
        ASSERT_TRUE(target.IsValid());
        SdlRenderBackend backend{target.Renderer(), game->resources};
        auto* canvas = game->engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
        canvas->screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)};
        SafeArea::SetScreenSafeArea(shape.safe, canvas->screenSize);
        game->Frames(2);
        SceneObject& safeObject = *game->engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea");
        const Rect safe = menu_check::RectOf(safeObject);
        // The locked week (its hint) and a playable one (its play button).
        Menu().SetCurStorySongModel(1);
        game->Frames(1);
        menu_check::ExpectLaidOut(safeObject, safe,
                                  {"StoryMode/Title", "StoryMode/UnlockHint", PanelPath() + "/Title",
                                   PanelPath() + "/Avatar", PanelPath() + "/Tracks", PanelPath() + "/HighScore",
                                   PanelPath() + "/Mode/Label"});
        Menu().SetCurStorySongModel(2);
        game->Frames(1);
        menu_check::ExpectLaidOut(safeObject, safe, {"StoryMode/Play", "StoryMode/Back", "StoryMode/PrevWeek"});
        // The rows lie inside their holder.
        const Rect holder = menu_check::RectOf(game->Find(PanelPath() + "/Tracks"));
        for (const StorySongTrack* row : Panel().trackList()) {
            if (row->GetSceneObject().IsActiveSelf()) {
                EXPECT_TRUE(menu_check::Inside(menu_check::RectOf(row->GetSceneObject()), holder));
            }
        }

        const Image& ring = *game->Find("StoryMode/Focus").GetComponent<Image>();
        auto& focus = *game->Find("StoryMode").GetComponent<FocusScope>();
        ASSERT_TRUE(focus.Focus(*game->Find("StoryMode/Play").GetComponent<Button>()));
        game->Frames(1);
        EXPECT_TRUE(menu_check::RingAround(game->engine, target, backend, game->Find("StoryMode/Play"), ring));
        EXPECT_FALSE(menu_check::RingAround(game->engine, target, backend, game->Find("StoryMode/NextWeek"), ring));
        // On the card too: the ring shows over the card, round the difficulty button.
        ASSERT_TRUE(focus.Focus(*game->Find(PanelPath() + "/Mode/Next").GetComponent<Button>()));
        game->Frames(1);
        EXPECT_TRUE(
            menu_check::RingAround(game->engine, target, backend, game->Find(PanelPath() + "/Mode/Next"), ring));
    }
}

}  // namespace
}  // namespace bopper
