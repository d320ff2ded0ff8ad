// The play session: the names derived from its head, its queue and what clearing keeps.
#include "menus/SessionData.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// The name of the current song's chart is the head of the queue, an underscore and the difficulty,
// so \"Fresh\" on hard gives \"Fresh_hard\".
TEST(SessionData, CurrentSongIsTheHeadOfTheQueueAndTheDifficultyInLowerCase) {
    struct Case {
        std::vector<std::string> queue;
        SongSelectionMode mode;
        const char* curSongName;
        const char* currentSong;
    };
    // With an empty queue the suffix remains, so CurrentSong() is \"_easy\" and not empty. Code
    // that wants to know whether a song is left must look at the queue or at curSongName().
    const Case cases[] = {
        {{"Tutorial"}, SongSelectionMode::easy, "Tutorial", "Tutorial_easy"},
        {{"Bopeebo", "Fresh"}, SongSelectionMode::normal, "Bopeebo", "Bopeebo_normal"},
        {{"Fresh"}, SongSelectionMode::hard, "Fresh", "Fresh_hard"},
        {{}, SongSelectionMode::easy, "", "_easy"},
    };
    for (const Case& c : cases) {
        // AddSong appends, so each case needs a session of its own.
        SessionData session;
        session.AddSong(c.queue);
        session.songMode = c.mode;
        EXPECT_EQ(session.curSongName(), c.curSongName);
        EXPECT_EQ(session.CurrentSong(), c.currentSong);
    }
}

TEST(SessionData, TheQueueIsPlayedInOrderAndCompletingRemovesOnlyTheFirstMatch) {
    SessionData session;
    session.AddSong("Bopeebo");
    // Appending makes the queue Bopeebo, Fresh, Bopeebo, Dadbattle. Having one name twice shows
    // whether completing it removes one entry or both.
    session.AddSong({"Fresh", "Bopeebo", "Dadbattle"});
    session.CompleteSong("Bopeebo");
    EXPECT_EQ(session.RemainingSongs, (std::vector<std::string>{"Fresh", "Bopeebo", "Dadbattle"}));
    session.CompleteSong("Unknown");
    EXPECT_EQ(session.RemainingSongs.size(), 3u);
    // These two calls remove Fresh and then the second Bopeebo, the head being read anew each
    // time.
    session.CompleteSong(session.curSongName());
    session.CompleteSong(session.curSongName());
    EXPECT_EQ(session.curSongName(), "Dadbattle");
    session.CompleteSong(session.curSongName());
    EXPECT_TRUE(session.RemainingSongs.empty());
    session.CompleteSong(session.curSongName());  // an empty queue stays empty
    EXPECT_TRUE(session.RemainingSongs.empty());
}

TEST(SessionData, ClearingEmptiesTheSessionButKeepsItsScreenAndDifficulty) {
    SessionData session;
    EXPECT_EQ(session.Mode, ScreenType::Entry);
    EXPECT_EQ(session.songMode, SongSelectionMode::normal);

    // Both values are moved off the defaults checked above, so a ClearSession that reset them
    // would be noticed.
    session.Mode = ScreenType::StoryMode;
    session.songMode = SongSelectionMode::hard;
    session.SetTitle("week1");
    session.AddSong({"Bopeebo", "Fresh"});
    session.SessionScore = 1200;
    session.ClearSession();
    EXPECT_EQ(session.Mode, ScreenType::StoryMode);
    EXPECT_EQ(session.songMode, SongSelectionMode::hard);
    EXPECT_EQ(session.Title, "");
    EXPECT_TRUE(session.RemainingSongs.empty());
    EXPECT_EQ(session.SessionScore, 0);
    EXPECT_EQ(session.themeModel(), nullptr);
}

}  // namespace
}  // namespace bopper
