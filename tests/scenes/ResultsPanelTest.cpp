// The results card on the headless platform: after a one-song session (with the song's best),
// after a week (its songs summed, the accuracy weighted over all their notes), after the
// tutorial; nothing after a defeat or a session left before its end; beside the screen the
// session came back to, taking no keys from it and put away by a click or the next screen; and
// the screen of the last session shown first by a later launch.
#include "EntryProcess.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "menus/CalibrationMenu.h"
#include "menus/MatchResults.h"
#include "menus/Rating.h"
#include "menus/SessionResultsPanel.h"
#include "menus/StoredKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// A song's results as the match counts them: `hits` of each judgement on the player's lanes.
MatchResults Played(int score, int sick, int good, int bad, int shit, int missed, int stray = 0) {
    MatchResults results;
    auto record = [&](InputResult result, int count) {
        for (int i = 0; i < count; ++i) results.Record(0, result);
    };
    record(InputResult::Sick, sick);
    record(InputResult::Good, good);
    record(InputResult::Bad, bad);
    record(InputResult::Shit, shit);
    record(InputResult::None, missed);
    record(InputResult::Miss, stray);
    results.score = score;
    return results;
}

struct ResultsPanelTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"results-panel"};
    std::unique_ptr<EntryProcess> run = std::make_unique<EntryProcess>(folder.Path());

    void SetUp() override {
        run->settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        run->settings->SetInt("ads.consent", 0);
    }

    // What the match does at the end of each song: the results recorded, the best kept, the song done.
    void FinishSong(const MatchResults& results) {
        SessionData& session = run->Session();
        ASSERT_FALSE(session.RemainingSongs.empty());
        session.SessionScore += results.score;
        session.AddSongResults(results);
        run->services.globalData->GlobalData().SongRecordBest(session.curSongName(), session.songMode, results.score);
        session.CompleteSong(session.curSongName());
    }
    bool CardShown() { return run->Shown("ResultsPanel/Card"); }
    std::string Value(const std::string& row) { return run->Get<Text>("ResultsPanel/Card/Box/" + row + "/Value").text; }
    std::string Title() { return run->Get<Text>("ResultsPanel/Card/Box/Title").text; }
    // Sick, Good, Bad, Shit, the notes let pass, the stray presses.
    void ExpectCounts(const std::vector<std::string>& counts) {
        const char* rows[] = {"Sick", "Good", "Bad", "Shit", "Missed", "Stray"};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Value(rows[i]), counts[i]) << rows[i];
    }
};

TEST_F(ResultsPanelTest, AOneSongSessionShowsItsResultsAndTheSongsBestBesideTheScreenItCameFrom) {
    run->Launch();
    EXPECT_FALSE(CardShown()) << "no session played yet";
    // A better run first, so the best is not this run's score.
    run->services.globalData->GlobalData().SongRecordBest("Moonlit", SongSelectionMode::hard, 50000);
    run->Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::hard, ScreenType::SongSelectionMode);
    run->engine.StepFrame();
    // 10 Sick, 4 Good, 2 Bad, 2 Shit, 2 notes let pass and one stray press: (10 + 3 + 1 + 0.5) / 20.
    FinishSong(Played(31200, 10, 4, 2, 2, 2, 1));
    run->Launch();

    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::SongSelectionMode);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Title(), "Moonlit");
    EXPECT_EQ(Value("Score"), "31200");
    EXPECT_EQ(Value("Accuracy"), "72.5%");
    ExpectCounts({"10", "4", "2", "2", "2", "1"});
    EXPECT_EQ(run->Get<Text>("ResultsPanel/Card/Box/Missed/Name").text, "Missed");
    EXPECT_EQ(run->Get<Text>("ResultsPanel/Card/Box/Stray/Name").text, "Stray presses");
    EXPECT_EQ(Value("Combo"), "18");
    EXPECT_TRUE(run->Shown("ResultsPanel/Card/Box/Best"));
    EXPECT_EQ(Value("Best"), "50000");

    // The card takes the keys while it shows: one Escape puts it away and leaves the screen where
    // it is, and the screen's own focus takes the keys again.
    EXPECT_FALSE(run->Get<FocusScope>("SongSelectionMode").TakesKeys());
    run->Press(Key::Escape);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::SongSelectionMode);
    EXPECT_TRUE(run->Get<FocusScope>("SongSelectionMode").TakesKeys());
    run->Press(Key::Escape);
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::Entry);
}

TEST_F(ResultsPanelTest, AWeekShowsItsSongsSummedWithTheAccuracyOverAllTheirNotes) {
    run->Launch();
    run->Entry().ClickPlaySong("Week1", {"Moonlit", "Smoothtalk", "Encore"}, SongSelectionMode::normal);
    run->engine.StepFrame();
    const MatchResults songs[] = {Played(1000, 8, 0, 0, 0, 2), Played(2000, 0, 4, 0, 0, 0), Played(500, 0, 0, 2, 2, 0, 3)};
    MatchResults summed;
    for (const MatchResults& song : songs) {
        FinishSong(song);
        summed.Add(song);
    }
    run->Launch();

    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Title(), "The Crooner") << "the week's title";
    EXPECT_EQ(Value("Score"), "3500");
    // (8 + 3 + 1 + 0.5) / 18 notes, as the session's results count it.
    EXPECT_EQ(Value("Accuracy"), SessionResultsPanel::AccuracyText(summed.Accuracy()));
    EXPECT_EQ(Value("Accuracy"), "69.4%");
    ExpectCounts({"8", "4", "2", "2", "2", "3"});
    EXPECT_EQ(Value("Combo"), "8") << "the longest of the three songs";
    EXPECT_FALSE(run->Shown("ResultsPanel/Card/Box/Best")) << "a week has no one song's best";

    run->Click("ResultsPanel/Card");
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode) << "the click only put the card away";
}

// A finished week that also brings the rating prompt: the prompt comes first and keeps every key
// from the screen behind it (its focus framed on a button, Escape closing it), and the card shows
// once it has closed, with the keys of its own (a controller's B putting it away).
TEST_F(ResultsPanelTest, TheRatingPromptComesFirstAndTheCardShowsOnceItCloses) {
    run->Launch();
    run->Entry().ClickPlaySong("Week1", {"Moonlit", "Smoothtalk"}, SongSelectionMode::normal);
    run->engine.StepFrame();
    FinishSong(Played(1000, 8, 0, 0, 0, 2));
    FinishSong(Played(2000, 0, 4, 0, 0, 0, 1));
    run->services.globalData->GlobalData().SetSongCompletedCountForShowRating(2);
    run->Launch();

    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode);
    ASSERT_TRUE(run->Shown("Rating"));
    EXPECT_FALSE(CardShown()) << "the card waits for the prompt";
    auto& story = run->Get<FocusScope>("StoryMode");
    auto& prompt = run->Get<FocusScope>("Rating");
    EXPECT_TRUE(prompt.TakesKeys());
    EXPECT_FALSE(story.TakesKeys());
    ASSERT_NE(prompt.Focused(), nullptr);
    EXPECT_EQ(prompt.Focused()->GetSceneObject().Name(), "Rate5Star");
    EXPECT_TRUE(run->Shown("Rating/Card/Focus")) << "the focus is framed";
    const Component* storyFocus = story.Focused();
    for (Key key : {Key::Left, Key::Right, Key::Down}) run->Press(key);
    EXPECT_EQ(story.Focused(), storyFocus) << "the screen behind took no key";

    run->Press(Key::Escape);
    EXPECT_FALSE(run->Shown("Rating"));
    EXPECT_FALSE(Rating::IsRated()) << "Escape only closes it";
    run->engine.StepFrame();  // the card's focus lands on its button as it shows
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Title(), "The Crooner");
    ExpectCounts({"8", "4", "0", "0", "2", "1"});
    auto& card = run->Get<FocusScope>("ResultsPanel/Card");
    EXPECT_TRUE(card.TakesKeys());
    ASSERT_NE(card.Focused(), nullptr);
    EXPECT_EQ(card.Focused()->GetSceneObject().Name(), "Close");
    EXPECT_TRUE(run->Shown("ResultsPanel/Card/Box/Focus"));
    run->Press(ControllerButton::B);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode);
    EXPECT_TRUE(story.TakesKeys());
}

TEST_F(ResultsPanelTest, ADefeatOrASessionLeftBeforeItsEndShowsNothing) {
    run->Launch();
    // Lost at once.
    run->Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::easy, ScreenType::SongSelectionMode);
    run->engine.StepFrame();
    run->Launch();
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::SongSelectionMode);
    EXPECT_FALSE(CardShown());

    // A week lost at its second song, its first one finished.
    run->Entry().ClickPlaySong("Week1", {"Moonlit", "Smoothtalk", "Encore"}, SongSelectionMode::normal);
    run->engine.StepFrame();
    FinishSong(Played(1000, 8, 0, 0, 0, 0));
    run->Launch();
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode);
    EXPECT_FALSE(CardShown());
}

TEST_F(ResultsPanelTest, TheTutorialsResultsShowOnTheSongSelectionItLandsOn) {
    run->settings->DeleteKey(std::string(StoredKeys::isFirstLaunch));
    run->Launch();
    ASSERT_THAT(run->matchLoads, ElementsAre("GamePlay"));
    FinishSong(Played(28600, 66, 0, 0, 0, 0));
    run->Launch();
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::SongSelectionMode);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Title(), "Tutorial");
    EXPECT_EQ(Value("Accuracy"), "100.0%");
    EXPECT_EQ(Value("Best"), "28600");
    // Another menu screen puts it away.
    run->Click("SongSelectionMode/Back");
    EXPECT_FALSE(CardShown());
}

TEST_F(ResultsPanelTest, ALaterLaunchOpensTheScreenOfTheLastSession) {
    run->Launch();
    run->Entry().ClickPlaySong("Week1", {"Moonlit"}, SongSelectionMode::normal);
    run->engine.StepFrame();
    EXPECT_EQ(run->settings->GetInt(std::string(StoredKeys::lastScreen), -1), static_cast<int>(ScreenType::StoryMode));

    // The game is closed mid-song, and started again.
    run.reset();
    run = std::make_unique<EntryProcess>(folder.Path());
    run->Launch();
    EXPECT_TRUE(run->matchLoads.empty());
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::StoryMode);
    EXPECT_TRUE(run->Shown("StoryMode"));
    EXPECT_FALSE(CardShown());

    run->Entry().ClickPlaySong("Sunday", "Sunday", SongSelectionMode::easy, ScreenType::SongSelectionMode);
    run->engine.StepFrame();
    run.reset();
    run = std::make_unique<EntryProcess>(folder.Path());
    run->Launch();
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::SongSelectionMode);
}

TEST_F(ResultsPanelTest, AStoredScreenThatIsNoMenuScreenOpensTheEntryScreenWithAWarning) {
    for (int stored : {0, 5, -3}) {
        SCOPED_TRACE(stored);
        run.reset();
        run = std::make_unique<EntryProcess>(folder.Path());
        run->settings->SetInt(std::string(StoredKeys::lastScreen), stored);
        run->Launch();
        EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::Entry);
        EXPECT_TRUE(run->Shown("Entry"));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "entry.lastScreen"));
    }
    // A string where an integer belongs reads as Entry too.
    run.reset();
    run = std::make_unique<EntryProcess>(folder.Path());
    run->settings->SetString(std::string(StoredKeys::lastScreen), "StoryMode");
    run->Launch();
    EXPECT_EQ(run->Entry().currentScreenType(), ScreenType::Entry);
}

TEST_F(ResultsPanelTest, TheFirstLaunchStillPlaysTheTutorialWhateverScreenIsStored) {
    run->settings->DeleteKey(std::string(StoredKeys::isFirstLaunch));
    run->settings->SetInt(std::string(StoredKeys::lastScreen), static_cast<int>(ScreenType::Creative));
    run->Launch();
    EXPECT_THAT(run->matchLoads, ElementsAre("GamePlay"));
    EXPECT_EQ(run->Session().Title, "TUTORIAL");
}

// The timing row and the offer to move the audio offset by the hits' mean: shown from 50 hits and a
// mean beyond 10 ms either way; pressed, it stores the sum at once (within the range) and says so.
TEST_F(ResultsPanelTest, TheHitsMeanOffsetIsOfferedToTheAudioOffsetFromFiftyHitsBeyondTenMs) {
    struct Case {
        int hits;
        float meanMs;
        float storedMs;  // the audio offset before
        bool offered;
        const char* caption;
        float afterMs;
    };
    for (const Case& c : {Case{49, 20.0f, 0.0f, false, "", 0.0f},
                          Case{50, 20.0f, 0.0f, true, "Adjust audio offset by +20 ms", 20.0f},
                          Case{50, 10.0f, 0.0f, false, "", 0.0f},
                          Case{50, 11.0f, 5.0f, true, "Adjust audio offset by +11 ms", 16.0f},
                          Case{80, -10.0f, 0.0f, false, "", 0.0f},
                          Case{80, -11.0f, 30.0f, true, "Adjust audio offset by \u221211 ms", 19.0f},
                          Case{60, 40.0f, 490.0f, true, "Adjust audio offset by +40 ms", 500.0f}}) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits, mean " + std::to_string(c.meanMs));
        run.reset();
        run = std::make_unique<EntryProcess>(folder.Path());
        SetUp();
        run->settings->SetFloat("timing.audioOffsetMs", c.storedMs);
        run->Launch();
        run->Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::normal, ScreenType::Entry);
        run->engine.StepFrame();
        // The hits 5 ms either side of the mean: a spread of 5 ms.
        MatchResults results;
        for (int h = 0; h < c.hits; ++h) {
            const bool onTheMean = c.hits % 2 == 1 && h == c.hits - 1;  // the odd one out
            const float ms = onTheMean ? c.meanMs : c.meanMs + (h % 2 == 0 ? 5.0f : -5.0f);
            results.Record(h % 4, InputResult::Sick, ms / 1000.0f);
        }
        FinishSong(results);
        run->Launch();
        ASSERT_TRUE(CardShown());
        EXPECT_EQ(Value("Timing"), CalibrationMenu::OffsetText(static_cast<int>(c.meanMs)) + " \u00b15");
        EXPECT_EQ(run->Shown("ResultsPanel/Card/Box/AdjustOffset"), c.offered);
        if (!c.offered) continue;
        EXPECT_EQ(run->Get<Text>("ResultsPanel/Card/Box/AdjustOffset").text, c.caption);
        run->Click("ResultsPanel/Card/Box/AdjustOffset");
        EXPECT_TRUE(CardShown()) << "the card stays to say so";
        EXPECT_FLOAT_EQ(run->settings->GetFloat("timing.audioOffsetMs", -999.0f), c.afterMs);
        EXPECT_EQ(run->Get<Text>("ResultsPanel/Card/Box/AdjustOffset").text,
                  "Audio offset now " + CalibrationMenu::OffsetText(static_cast<int>(c.afterMs)));
        run->Click("ResultsPanel/Card/Box/AdjustOffset");
        EXPECT_FLOAT_EQ(run->settings->GetFloat("timing.audioOffsetMs", -999.0f), c.afterMs) << "once only";
    }
    // At half speed a song-time mean of 20 ms is 40 ms of the player's.
    MatchResults halfSpeed;
    for (int h = 0; h < 50; ++h) halfSpeed.Record(0, InputResult::Good, 0.020f);
    EXPECT_EQ(SessionResultsPanel::OffsetAdjustmentMs(halfSpeed, 0.5f), 40);
    EXPECT_EQ(SessionResultsPanel::TimingText(halfSpeed, 0.5f), "+40 ms \u00b10");
    EXPECT_EQ(SessionResultsPanel::OffsetAdjustmentMs(halfSpeed, 1.5f), 13);

    // A song without hits has no timing to show.
    run.reset();
    run = std::make_unique<EntryProcess>(folder.Path());
    SetUp();
    run->Launch();
    run->Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::normal, ScreenType::Entry);
    run->engine.StepFrame();
    FinishSong(Played(0, 0, 0, 0, 0, 3));
    run->Launch();
    EXPECT_EQ(Value("Timing"), "\u2013");
    EXPECT_FALSE(run->Shown("ResultsPanel/Card/Box/AdjustOffset"));
}

}  // namespace
}  // namespace bopper
