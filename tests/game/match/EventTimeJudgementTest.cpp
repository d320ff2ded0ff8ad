// The judge with judge.atEventTime: a press is judged at the song time its input event happened,
// by the song clock's last reading, after the timeline has caught up with it; never going back.
#include "LaneRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace bopper::testing {
namespace {

TEST(EventTimeJudgement, APressIsJudgedAtTheSongTimeItsEventHappened) {
    // One note at 1 s on lane 0 (its window opens at 5/6 s and closes at 7/6 s); the song clock
    // read `published` at clock 10 s, running at `rate`; the press's event came at `clock`.
    struct Case {
        const char* what;
        bool atEventTime;
        float published;
        double rate;
        double clock;
        float health;
        std::vector<InputResult> results;
        std::optional<float> offset;  // of the press's judgement, when it judged the note
        float songTimeAfter;
    };
    const Case cases[] = {
        {"the window opened after the frame's song time, before the press", true, 0.8f, 1.0, 10.15, 1.0f,
         {InputResult::Good}, -0.05f, 0.95f},
        {"by the game's rule the same press finds nothing waiting", false, 0.8f, 1.0, 10.15, 1.0f,
         {InputResult::Miss}, std::nullopt, 0.8f},
        {"at half speed the clock's 0.3 s are 0.15 s of song", true, 0.8f, 0.5, 10.3, 1.0f,
         {InputResult::Good}, -0.05f, 0.95f},
        {"the note expired before the press: None, then the press misses", true, 1.1f, 1.0, 10.1, 1.0f,
         {InputResult::None, InputResult::Miss}, std::nullopt, 1.2f},
        {"the expiry before the press lost the match: the press is not judged", true, 1.1f, 1.0, 10.1, 0.03f,
         {InputResult::None}, std::nullopt, 1.2f},
        {"an event before the published song time is judged at it", true, 1.02f, 1.0, 9.99, 1.0f,
         {InputResult::Sick}, 0.02f, 1.02f},
        {"a stamp far past the reading is not believed", true, 0.99f, 1.0, 10.0 + 2 * MatchDataAsset::kMaxClockLead,
         1.0f, {InputResult::Sick}, -0.01f, 0.99f},
        {"a press without an event time is judged at the frame's song time", true, 0.99f, 1.0, kNoEventTime, 1.0f,
         {InputResult::Sick}, -0.01f, 0.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, 0]")));
        rig.match.options.judgeAtEventTime = c.atEventTime;
        rig.match.SetHealth(c.health);
        rig.At(c.published);
        rig.judged.clear();
        rig.match.SetSongClock({c.published, 10.0, c.rate});
        rig.match.keyInputs[0]->OnKeyDown(c.clock);
        std::vector<InputResult> results;
        for (const LaneRig::Judgement& j : rig.judged) results.push_back(j.result);
        EXPECT_EQ(results, c.results);
        if (c.offset) {
            EXPECT_EQ(rig.judged.back().note, &rig.Note(0, 0));
            EXPECT_NEAR(rig.match.noteInputAccuracy->offset, *c.offset, 1e-5f);
        }
        EXPECT_NEAR(rig.match.songTime(), c.songTimeAfter, 1e-5f);
    }
}

TEST(EventTimeJudgement, TheSongClockGivesTheSongTimeOfAClockTimeNearItsReading) {
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    EXPECT_FALSE(match.SongTimeAt(5.0)) << "no reading yet";
    match.SetSongClock({12.5, 100.0, 1.25});
    EXPECT_DOUBLE_EQ(*match.SongTimeAt(100.4), 13.0);
    EXPECT_DOUBLE_EQ(*match.SongTimeAt(99.6), 12.0) << "before the reading too";
    EXPECT_DOUBLE_EQ(*match.SongTimeAt(100.0 + MatchDataAsset::kMaxClockLead), 12.5 + 1.25 * MatchDataAsset::kMaxClockLead);
    EXPECT_FALSE(match.SongTimeAt(100.0 + MatchDataAsset::kMaxClockLead + 0.01));
    EXPECT_FALSE(match.SongTimeAt(kNoEventTime));
    EXPECT_FALSE(match.SongTimeAt(INFINITY));
    match.ResetMatch(false);
    EXPECT_FALSE(match.SongTimeAt(100.0)) << "a new match has no reading";
}

}  // namespace
}  // namespace bopper::testing
