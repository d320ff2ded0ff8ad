// A song's results from the player's judgements: the accuracy and longest combo of judgement
// sequences, the lanes and judgements that count for nothing, and a session's sum of songs.
#include "menus/MatchResults.h"
#include "menus/SessionData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Passed is the alias of InputResult::None, a note that went by unhit, while Miss is a press with
// no note under it. Passed adds to the note count and Miss does not, though both end the combo.
constexpr InputResult Sick = InputResult::Sick, Good = InputResult::Good, Bad = InputResult::Bad,
                      Shit = InputResult::Shit, Miss = InputResult::Miss, Passed = InputResult::None,
                      Hold = InputResult::Hold;

// Feeds the whole sequence into one lane and returns the totals by value. It sets no score, so a
// test that needs one writes it afterwards.
MatchResults Play(const std::vector<InputResult>& sequence, int lane = 0) {
    MatchResults results;
    for (InputResult r : sequence) results.Record(lane, r);
    return results;
}

struct Case {
    const char* name;
    std::vector<InputResult> sequence;
    double accuracy;
    int longestCombo;
    int notes;
};

TEST(MatchResults, AccuracyAndLongestComboOfJudgementSequences) {
    // Accuracy is the sum of the weights (Sick 1, Good 0.75, Bad 0.5, Shit 0.25, Passed 0) divided
    // by the notes. With no notes it is 0.0 rather than a division by zero, as the first row and
    // the one of misses around a single Passed bound it.
    const std::vector<Case> cases = {
        {"nothing judged", {}, 0.0, 0, 0},
        {"all sick", {Sick, Sick, Sick}, 1.0, 3, 3},
        {"each weight once", {Sick, Good, Bad, Shit}, (1 + 0.75 + 0.5 + 0.25) / 4, 4, 4},
        {"a note passed unhit weighs 0 and ends the combo", {Sick, Sick, Passed, Sick}, 3.0 / 4, 2, 4},
        {"a press with no note ends the combo but is no note", {Sick, Miss, Sick, Sick}, 1.0, 2, 3},
        {"hold checks neither count nor break", {Good, Hold, Hold, Good}, 0.75, 2, 2},
        {"only misses", {Miss, Passed, Miss}, 0.0, 0, 1},
        {"the longest run is kept after a shorter one", {Sick, Sick, Sick, Passed, Shit}, (3 + 0.25) / 5, 3, 5},
        {"a shit keeps the combo", {Shit, Shit}, 0.25, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchResults r = Play(c.sequence);
        EXPECT_DOUBLE_EQ(r.Accuracy(), c.accuracy);
        EXPECT_EQ(r.longestCombo, c.longestCombo);
        EXPECT_EQ(r.Notes(), c.notes);
    }
}

TEST(MatchResults, CountsEachJudgementOfThePlayersLanesOnly) {
    MatchResults r;
    // The five hits come first, so the combo reaches 5 before Miss ends it. Notes are 2 + 1 + 1 +
    // 1 + 2 = 7, with Miss and Hold left out.
    for (InputResult x : {Sick, Sick, Good, Bad, Shit, Miss, Passed, Passed, Hold}) r.Record(3, x);
    // A Sick that slipped through here would raise Count(Sick) above 2 and leave Combo() at 1 or
    // more instead of 0.
    for (int lane : {-1, 4, 7, 8}) r.Record(lane, Sick);  // the opponent's lanes and nonsense
    // Lane 0 is one that counts, so only the judgement's value can make Record drop this call.
    r.Record(0, static_cast<InputResult>(42));               // no judgement at all
    EXPECT_EQ(r.Count(Sick), 2);
    EXPECT_EQ(r.Count(Good), 1);
    EXPECT_EQ(r.Count(Bad), 1);
    EXPECT_EQ(r.Count(Shit), 1);
    EXPECT_EQ(r.Count(Miss), 1);
    EXPECT_EQ(r.Count(Passed), 2);
    EXPECT_EQ(r.Count(Hold), 0);
    EXPECT_EQ(r.Notes(), 7);
    EXPECT_EQ(r.longestCombo, 5);
    EXPECT_EQ(r.Combo(), 0);
}

TEST(MatchResults, AWeeksResultsAreItsSongsSummedAndANewSessionStartsEmpty) {
    SessionData session;
    MatchResults first = Play({Sick, Sick, Sick, Passed});
    first.score = 1050;
    MatchResults second = Play({Good, Good, Miss, Sick, Sick});
    second.score = 1090;
    session.AddSongResults(first);
    session.AddSongResults(second);

    // LastSongResults is replaced by each added song, while SessionResults accumulates: 1050 +
    // 1090 = 2140.
    EXPECT_EQ(session.LastSongResults.score, 1090);
    EXPECT_EQ(session.LastSongResults.Count(Good), 2);
    const MatchResults& week = session.SessionResults;
    EXPECT_EQ(week.score, 2140);
    EXPECT_EQ(week.Count(Sick), 5);
    EXPECT_EQ(week.Count(Good), 2);
    EXPECT_EQ(week.Count(Passed), 1);
    EXPECT_EQ(week.Count(Miss), 1);
    EXPECT_EQ(week.Notes(), 8);
    // The weights are summed over both songs before dividing: 5 Sick and 2 Good over 8 notes give
    // 6.5 / 8 = 0.8125.
    EXPECT_DOUBLE_EQ(week.Accuracy(), (5 + 2 * 0.75) / 8);
    // Combos do not run from one song into the next: the first song's three stay the longest.
    EXPECT_EQ(week.longestCombo, 3);

    session.ClearSession();
    EXPECT_EQ(session.SessionResults.score, 0);
    EXPECT_EQ(session.SessionResults.Notes(), 0);
    EXPECT_EQ(session.LastSongResults.Notes(), 0);
}

}  // namespace
}  // namespace bopper

namespace bopper {
namespace {

// The timing: only the player's hits count (a miss, a note passed, a hold check or the opponent's
// lanes carry no offset of the player's), with their mean and standard deviation; a session sums
// its songs' hits.
TEST(MatchResults, TheHitsOffsetsGiveTheirMeanAndSpread) {
    MatchResults song;
    song.Record(0, InputResult::Sick, 0.010f);
    song.Record(1, InputResult::Good, 0.030f);
    song.Record(2, InputResult::Shit, -0.010f);
    song.Record(3, InputResult::Bad, 0.050f);
    song.Record(0, InputResult::Miss, 0.5f);
    song.Record(1, InputResult::None, 0.5f);
    song.Record(2, InputResult::Hold, 0.5f);
    song.Record(5, InputResult::Sick, 0.5f);
    EXPECT_EQ(song.TimedHits(), 4);
    EXPECT_NEAR(song.MeanOffset(), 0.020, 1e-7);
    EXPECT_NEAR(song.OffsetSpread(), std::sqrt((0.01 * 0.01 + 0.01 * 0.01 + 0.03 * 0.03 + 0.03 * 0.03) / 4), 1e-7);

    MatchResults none;
    EXPECT_EQ(none.TimedHits(), 0);
    EXPECT_EQ(none.MeanOffset(), 0.0);
    EXPECT_EQ(none.OffsetSpread(), 0.0);

    MatchResults other;
    other.Record(0, InputResult::Sick, -0.040f);
    MatchResults session;
    session.Add(song);
    session.Add(other);
    EXPECT_EQ(session.TimedHits(), 5);
    EXPECT_NEAR(session.MeanOffset(), (0.08 - 0.04) / 5, 1e-7);
}

}  // namespace
}  // namespace bopper
