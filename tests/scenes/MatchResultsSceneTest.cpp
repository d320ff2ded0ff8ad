// Whole matches counting their results: a week's songs summed in the session, each song's
// best score kept beside its last one, a run that keeps no progress storing no best, and a
// practice run at another rate playing its song at that rate without storing a record.
#include "MatchWorld.h"

#include "menus/GlobalData.h"
#include "menus/MatchResults.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr int kFps = 64;

struct ResultsRun : test::MatchWorld {
    Lifetime watching;
    std::vector<InputResult> playerJudged;  // every judgement of lanes 0 to 3, holds too

    explicit ResultsRun(std::vector<std::string> songs) : MatchWorld({.folder = "results-scene", .fps = kFps}, songs) {
        match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(this, &playerJudged, [this] {
            if (match.noteInputAccuracy->key >= 0 && match.noteInputAccuracy->key <= 3)
                playerJudged.push_back(match.noteInputAccuracy->data);
        }, watching.Token()));
    }
    bool AddChart(const std::string& song, const char* file, double musicSeconds) {
        const auto text = Resources::ReadFile(std::filesystem::path(BOPPER_FIXTURES) / "matches" / file);
        return text && ImportChart(song, *text, musicSeconds);
    }
    bool RunUntilQuit() {
        for (int i = 0; i < 60 * kFps && !engine.GetApplication().IsQuitRequested(); ++i) engine.StepFrame();
        return engine.GetApplication().IsQuitRequested();
    }
    int Judged(InputResult r) const {
        return static_cast<int>(std::count(playerJudged.begin(), playerJudged.end(), r));
    }
};

TEST(MatchResultsScene, AWeeksSongsAreSummedInTheSessionAndEachKeepsItsBest) {
    ResultsRun run({"taps", "hold"});
    ASSERT_TRUE(run.AddChart("taps", "taps_normal.json", 5.0) && run.AddChart("hold", "hold_normal.json", 3.0));
    // A better best from an earlier run of "taps" is never lowered by this one.
    run.global->GlobalData().SongRecordBest("taps", SongSelectionMode::normal, 999999);
    DevTool::OverrideAutoPlayForThisRun(true);  // the developer switch: progress is kept
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    EXPECT_EQ(run.log.Count(LogLevel::Error), 0);

    const SessionData& session = run.global->SessionData();
    const MatchResults& week = session.SessionResults;
    // Five taps and one long note; its hold checks are judged but are no notes.
    EXPECT_GT(run.Judged(InputResult::Hold), 0);
    EXPECT_EQ(week.Notes(), 6);
    EXPECT_EQ(week.Count(InputResult::Sick), run.Judged(InputResult::Sick));
    EXPECT_EQ(week.Count(InputResult::Good), run.Judged(InputResult::Good));
    EXPECT_EQ(week.Count(InputResult::None), 0);
    EXPECT_EQ(week.Count(InputResult::Miss), 0);
    EXPECT_GT(week.Accuracy(), 0.7);
    EXPECT_EQ(week.longestCombo, 5);  // the first song's, not run on into the second
    EXPECT_EQ(week.score, session.SessionScore);
    EXPECT_EQ(session.LastSongResults.Notes(), 1);

    GlobalData progress = run.global->GlobalData();
    const int tapsScore = week.score - session.LastSongResults.score;
    EXPECT_EQ(progress.SongGetScore("taps_normal"), tapsScore);
    EXPECT_EQ(progress.SongGetBest("taps", SongSelectionMode::normal), 999999);
    // The stored score of a week's later song is the running total; its best is its own score.
    EXPECT_EQ(progress.SongGetScore("hold_normal"), session.SessionScore);
    EXPECT_EQ(progress.SongGetBest("hold", SongSelectionMode::normal), session.LastSongResults.score);
}

TEST(MatchResultsScene, ARunThatKeepsNoProgressCountsItsResultsButStoresNoBest) {
    ResultsRun run({"short"});
    ASSERT_TRUE(run.AddChart("short", "short_normal.json", 2.0));
    DevTool::OverrideAutoPlayForThisRun(true);
    run.global->SetKeepsProgress(false);
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    EXPECT_EQ(run.global->SessionData().SessionResults.Notes(), 1);
    EXPECT_FALSE(StoredSettings::Get()->HasKey(GlobalData::BestScoreKey("short", SongSelectionMode::normal)));
    EXPECT_FALSE(StoredSettings::Get()->HasKey("short_normal"));
}

TEST(MatchResultsScene, APracticeRunPlaysAtItsRateAndStoresNoRecord) {
    ResultsRun run({"short"});
    ASSERT_TRUE(run.AddChart("short", "short_normal.json", 2.0));
    DevTool::OverrideAutoPlayForThisRun(true);  // progress would be kept at 1x
    run.global->SessionData().practiceRate = 0.75f;
    run.Start();
    AudioSource* music = nullptr;
    for (AudioSource* source : run.All<AudioSource>())
        if (source->GetSceneObject().Name() == "Music") music = source;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Speed(), 0.75);
    EXPECT_TRUE(music->PreservesPitch());

    // While the music plays, the song time moves on by 0.75 of a frame's time each frame.
    std::vector<float> times;
    for (int i = 0; i < 60 * kFps && !run.engine.GetApplication().IsQuitRequested(); ++i) {
        run.engine.StepFrame();
        if (music->isPlaying()) times.push_back(run.match.songTime());
    }
    ASSERT_TRUE(run.engine.GetApplication().IsQuitRequested());
    ASSERT_GT(times.size(), 100u);
    for (size_t i = 1; i + 1 < times.size(); ++i) {
        EXPECT_GE(times[i], times[i - 1]);
        EXPECT_NEAR(times[i] - times[i - 1], 0.75f / kFps, 1e-5f) << "frame " << i;
    }
    // 2 s of music at 0.75: about 2.67 s of frames.
    EXPECT_NEAR(static_cast<double>(times.size()) / kFps, 2.0 / 0.75, 0.2);

    EXPECT_EQ(run.global->SessionData().SessionResults.Notes(), 1);
    EXPECT_FALSE(StoredSettings::Get()->HasKey(GlobalData::BestScoreKey("short", SongSelectionMode::normal)));
    EXPECT_FALSE(StoredSettings::Get()->HasKey("short_normal"));
    EXPECT_TRUE(run.log.Contains(LogLevel::Log,
                                 "[GameController] | OnEndSong | short_normal was played at 0.75x: its score is not stored"));
}

TEST(MatchResultsScene, NotesLeftUnhitAreMissedNotesThatEndTheCombo) {
    ResultsRun run({"taps"});
    ASSERT_TRUE(run.AddChart("taps", "taps_normal.json", 5.0));
    DevTool::OverrideAutoPlayForThisRun(false);
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    const MatchResults& song = run.global->SessionData().LastSongResults;
    EXPECT_EQ(song.Count(InputResult::None), 5);
    EXPECT_EQ(song.Notes(), 5);
    EXPECT_DOUBLE_EQ(song.Accuracy(), 0.0);
    EXPECT_EQ(song.longestCombo, 0);
    EXPECT_EQ(run.global->GlobalData().SongGetBest("taps", SongSelectionMode::normal), 0);
}

}  // namespace
}  // namespace bopper
