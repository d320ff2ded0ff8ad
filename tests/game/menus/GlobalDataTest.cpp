// Stored progress: every value under its key and in its format, kept across a reopen of
// the store; values outside their format read as the default, with a warning.
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "menus/GlobalData.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bopper {
namespace {

// One GlobalData object serves the whole test, also across Reopen. What it returns afterwards has
// to come from the store bound at that moment.
struct GlobalDataTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"progress"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    // Optional, so that Reopen can end the binding and make another one for the new store.
    std::optional<StoredSettings::Scope> bound{std::in_place, *settings};
    GlobalData data;

    // Closes the store and opens it again from disk.
    void Reopen() {
        // The binding refers to the store, so it goes first. The store is then reset on its own
        // line because a plain assignment would open the second store on the folder before closing
        // the first.
        bound.reset();
        settings.reset();
        settings = Settings::Open(folder.Path());
        bound.emplace(*settings);
    }
};

TEST_F(GlobalDataTest, ValuesAreKeptUnderTheirKeysAsIntegersAcrossAReopen) {
    EXPECT_FALSE(data.IsVibration());
    EXPECT_FALSE(data.SongIsUnlocked("Tutorial"));
    EXPECT_EQ(data.SongGetScore("Tutorial_easy"), 0);

    data.SetIsVibration(true);
    // The count reads 5 further down, not 4, because adding a score below also counts a finished
    // song.
    data.SetSongCompletedCountForShowRating(4);
    data.SongUnlock("Tutorial", true);
    data.SongUnlock("Bopeebo", false);
    data.SongAddScore("Tutorial_easy", 1500);
    Reopen();

    EXPECT_EQ(settings->GetInt("IsVibration", -1), 1);
    EXPECT_EQ(settings->GetInt("SongCompletedCountForShowRating", -1), 5);
    EXPECT_EQ(settings->GetInt("Tutorial", -1), 1);
    // Locking a song writes a 0 under its name. The fallback of -1 shows that the key is really
    // there.
    EXPECT_EQ(settings->GetInt("Bopeebo", -1), 0);
    EXPECT_EQ(settings->GetInt("Tutorial_easy", -1), 1500);
    EXPECT_TRUE(data.IsVibration());
    EXPECT_TRUE(data.SongIsUnlocked("Tutorial"));
    EXPECT_FALSE(data.SongIsUnlocked("Bopeebo"));
    EXPECT_EQ(data.SongGetScore("Tutorial_easy"), 1500);
    EXPECT_EQ(data.SongGetScore("Tutorial_hard"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(GlobalDataTest, AScoreReplacesTheStoredOneNeverGoesBelowZeroAndCountsAFinishedSong) {
    data.SongAddScore("Tutorial_easy", 900);
    // The later score wins even when it is lower: 900 then 300 leaves 300, neither the higher
    // value nor the sum.
    data.SongAddScore("Tutorial_easy", 300);
    EXPECT_EQ(data.SongGetScore("Tutorial_easy"), 300);
    data.SongAddScore("Tutorial_easy", -5);
    EXPECT_EQ(data.SongGetScore("Tutorial_easy"), 0);
    // All three calls count as finished songs, including the one whose score was raised to 0.
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 3);
    data.SetSongCompletedCountForShowRating(-2);
    EXPECT_EQ(settings->GetInt("SongCompletedCountForShowRating", -1), 0);
}

TEST_F(GlobalDataTest, AStoredValueOutsideItsFormatReadsAsTheDefaultWithAWarning) {
    // Four ways to be out of format: a text, an integer that is no flag, a negative score and a
    // float. The float 2.0 is refused although its value is whole, because the stored type
    // decides.
    settings->SetString("IsVibration", "yes");
    settings->SetInt("Tutorial", 7);
    settings->SetInt("Tutorial_easy", -40);
    settings->SetFloat("SongCompletedCountForShowRating", 2.0f);

    EXPECT_FALSE(data.IsVibration());
    EXPECT_FALSE(data.SongIsUnlocked("Tutorial"));
    EXPECT_EQ(data.SongGetScore("Tutorial_easy"), 0);
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 0);
    // One warning for each of the four reads above.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | stored 'IsVibration' is not an integer; its default is used"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | stored 'Tutorial' is neither 0 nor 1; it reads as 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | stored 'Tutorial_easy' is negative; it reads as 0"));

    // Finishing a song over a broken counter starts it again from 0.
    data.SongAddScore("Tutorial_easy", 10);
    // The unreadable counter counts as 0, so this finish makes it 1 and stores it as a proper
    // integer again.
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 1);
}

TEST_F(GlobalDataTest, PausingOnFocusLossIsOnUnlessStoredOff) {
    EXPECT_TRUE(data.PauseOnFocusLoss());
    data.SetPauseOnFocusLoss(false);
    Reopen();
    EXPECT_EQ(settings->GetInt("pauseOnFocusLoss", -1), 0);
    EXPECT_FALSE(data.PauseOnFocusLoss());
    // A value that is neither 0 nor 1 falls back to this setting's own default, which is on. The
    // other flags read as 0 in the same case.
    settings->SetInt("pauseOnFocusLoss", 5);
    EXPECT_TRUE(data.PauseOnFocusLoss());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | stored 'pauseOnFocusLoss' is neither 0 nor 1; it reads as 1"));
}

TEST_F(GlobalDataTest, AnEmptySongNameIsRefusedWithAWarning) {
    data.SongUnlock("", true);
    data.SongAddScore("", 10);
    EXPECT_FALSE(settings->HasKey(""));
    // The refused score must not count as a finished song either.
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | SongAddScore | no song name given"));
}

TEST_F(GlobalDataTest, TheBestScoreSurvivesAWorseRunAndAReopenBesideTheReplacedScore) {
    data.SongAddScore("Tutorial_hard", 900);
    // The score and the best are separate values: SongAddScore replaces, while SongRecordBest only
    // ever raises.
    EXPECT_TRUE(data.SongRecordBest("Tutorial", SongSelectionMode::hard, 900));
    data.SongAddScore("Tutorial_hard", 300);
    // True means that the run was accepted, not that it set a new best. Both 300 and -50 return it
    // and leave the 900 in place.
    EXPECT_TRUE(data.SongRecordBest("Tutorial", SongSelectionMode::hard, 300));
    EXPECT_TRUE(data.SongRecordBest("Tutorial", SongSelectionMode::hard, -50));
    Reopen();
    EXPECT_EQ(data.SongGetScore("Tutorial_hard"), 300);  // the last finish, as ever
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::hard), 900);
    EXPECT_EQ(settings->GetInt(GlobalData::BestScoreKey("Tutorial", SongSelectionMode::hard), -1), 900);
    // Each difficulty keeps its own.
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::easy), 0);
    EXPECT_TRUE(data.SongRecordBest("Tutorial", SongSelectionMode::hard, 1200));
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::hard), 1200);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(GlobalDataTest, ABrokenStoredBestReadsAsZeroAndIsMendedByTheNextRun) {
    const std::string key = GlobalData::BestScoreKey("Tutorial", SongSelectionMode::normal);
    // A negative best is out of format and reads as 0. The next run is compared with that 0, so 40
    // is higher and overwrites the broken value.
    settings->SetInt(key, -7);
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::normal), 0);
    EXPECT_TRUE(data.SongRecordBest("Tutorial", SongSelectionMode::normal, 40));
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::normal), 40);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

TEST_F(GlobalDataTest, NoSongNameReachesABestScoreKey) {
    const std::string key = GlobalData::BestScoreKey("Tutorial", SongSelectionMode::normal);
    // The parts are joined by the control character U+001F. A hex escape in C++ runs on for as
    // long as hex digits follow; T and n are none, so both escapes end after 1f. A part starting
    // with a letter from a to f would be swallowed and need a split literal.
    EXPECT_EQ(key, std::string("best\x1fTutorial\x1fnormal"));
    data.SongRecordBest("Tutorial", SongSelectionMode::normal, 500);
    // Song names written like the key, in every printable form, are other keys.
    for (const char* name : {"best", "best Tutorial normal", "best_Tutorial_normal", "best:Tutorial:normal"}) {
        SCOPED_TRACE(name);
        data.SongUnlock(name, true);
        // Adds the difficulty the way score keys are written, as in Tutorial_easy, so both the
        // bare name and its score key are tried against the best.
        data.SongAddScore(std::string(name) + "_normal", 1);
        EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::normal), 500);
    }
    // A name holding the separator itself is refused everywhere, so no unlock flag or score can
    // overwrite a best, and no best can be made to stand for another song's.
    const std::string forged = key;
    // The name is exactly the key of the stored best. If it were let through, this call would
    // write 0 over the 500 and the next one 3.
    data.SongUnlock(forged, false);
    data.SongAddScore(forged, 3);
    // Here the separator is inside the song's name, next to a difficulty. The call returns false,
    // unlike a run that is merely too low, and the last key check shows that nothing was written
    // for it.
    EXPECT_FALSE(data.SongRecordBest("Tutorial\x1fnormal", SongSelectionMode::normal, 9000));
    EXPECT_FALSE(data.SongIsUnlocked(forged));
    EXPECT_EQ(data.SongGetBest("Tutorial", SongSelectionMode::normal), 500);
    EXPECT_FALSE(settings->HasKey(GlobalData::BestScoreKey("Tutorial\x1fnormal", SongSelectionMode::normal)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GlobalData] | SongUnlock | a song name holds the control "
                                                "character U+001F; it names nothing"));
}

}  // namespace
}  // namespace bopper
