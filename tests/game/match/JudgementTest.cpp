// The judge: the windows, misses, expiry, the order of waiting notes, health bounds and holds.
#include "LaneRig.h"

#include "match/InputKeyInfo.h"
#include "variables/VisualState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bopper::testing {
namespace {

using Judgement = LaneRig::Judgement;

// Grade works on r, the distance as a share of the 1/6 s window with its sign dropped: 0.125 s
// gives 0.125 × 6 = 0.75, the last value that is still Good. Above 0.9 the grade is Shit. Several
// cases sit right at a limit, so a change between float and double arithmetic shows up here.
TEST(Judgement, TheDistanceFromTheHitTimeGradesAPress) {
    struct Case {
        float delta;  // song time − hit time
        InputResult result;
    };
    for (const Case& c : {
             Case{0.02f, InputResult::Sick},
             Case{-0.02f, InputResult::Sick},
             Case{0.033333331f, InputResult::Sick},
             Case{0.033333335f, InputResult::Good},  // r is 0.2f, which is above 0.2 in double precision
             Case{-0.1f, InputResult::Good},
             Case{0.125f, InputResult::Good},  // r is exactly 0.75
             Case{0.13f, InputResult::Bad},
             Case{-0.14f, InputResult::Bad},
             Case{0.15f, InputResult::Shit},  // r is 0.90000004 in single precision
             Case{0.16f, InputResult::Shit},
             Case{-0.166f, InputResult::Shit},
         }) {
        EXPECT_EQ(InputKeyInfo::Grade(c.delta), c.result) << c.delta;
    }
}

// The grade decides the score, from 350 down to 50, but not the health: each of the four hits adds
// the same 0.023 to the starting 1.
TEST(Judgement, APressJudgesTheWaitingNoteAndScoresIt) {
    struct Case {
        float offset;
        InputResult result;
        std::int32_t score;
    };
    for (const Case& c : {
             Case{0.02f, InputResult::Sick, 350},
             Case{-0.1f, InputResult::Good, 200},
             Case{0.13f, InputResult::Bad, 100},
             Case{0.16f, InputResult::Shit, 50},
         }) {
        SCOPED_TRACE(c.offset);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 1, 0]")));
        const SectionNote& note = rig.Note(0, 0);
        rig.At(1.0f + c.offset);
        rig.Press(1);
        EXPECT_EQ(rig.judged, (std::vector<Judgement>{{c.result, 1, &note}}));
        EXPECT_EQ(rig.match.score(), c.score);
        EXPECT_FLOAT_EQ(rig.match.health(), 1.023f);
        FlyingArrow* arrow = rig.arrows->Player1Arrow(note);
        ASSERT_NE(arrow, nullptr);  // it stays until its removal
        EXPECT_EQ(arrow->_vsKilledNote->state(), 1);
        // 1.3 s is past the window's end at 1 + 1/6 ≈ 1.167 s, where a note still waiting would
        // expire, add a second judgement and cost 0.04 health.
        rig.At(1.3f);  // a judged note does not expire
        EXPECT_EQ(rig.judged.size(), 1u);
        EXPECT_FLOAT_EQ(rig.match.health(), 1.023f);
    }
}

TEST(Judgement, APressWithNothingWaitingIsAMissAndTheNoteCanStillBeHit) {
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, 0]")));
    rig.At(0.8f);  // its window opens at 1 − 1/6
    rig.Press(0);
    // A press that finds no note carries a null note pointer, so the entry names only the lane.
    EXPECT_EQ(rig.judged, (std::vector<Judgement>{{InputResult::Miss, 0, nullptr}}));
    EXPECT_EQ(rig.match.score(), -10);
    EXPECT_FLOAT_EQ(rig.match.health(), 0.96f);
    EXPECT_TRUE(rig.log.Contains(LogLevel::Log, "[InputKeyInfo] | CheckAccuracy | InputResult.Miss"));
    // The key has to come up first, so that the next press is a fresh one.
    rig.Release(0);
    rig.At(1.0f);
    rig.Press(0);
    EXPECT_EQ(rig.judged.back(), (Judgement{InputResult::Sick, 0, &rig.Note(0, 0)}));
    // The miss took 10 and the hit adds 350: −10 + 350 = 340. The early press did not use the note
    // up.
    EXPECT_EQ(rig.match.score(), 340);
}

TEST(Judgement, AnUnhitNoteExpiresWithNoneAtTheEndOfItsWindow) {
    for (const char* notes : {
             "[1000, 0, 0]",
             "[1000, 0, 0], [1000, 0, 0]",  // the same time twice: neither is left behind
         }) {
        SCOPED_TRACE(notes);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, notes)));
        // The count comes from the loaded chart, so the same checks serve one note and two. With
        // two, both expire in the same step and health falls to 1 − 2 × 0.04 = 0.92.
        const std::size_t count = rig.chart.Value()->notes[0].sectionNotes2->size();
        // 1.16 s and 1.17 s lie on either side of the window's end at about 1.167 s.
        rig.At(1.16f);
        EXPECT_TRUE(rig.judged.empty());
        rig.At(1.17f);
        EXPECT_EQ(rig.judged, std::vector<Judgement>(count, Judgement{InputResult::None, 0, nullptr}));
        EXPECT_FLOAT_EQ(rig.match.health(), 1.0f - 0.04f * static_cast<float>(count));
        // An expiry costs health but no score, unlike a press that hits nothing, which also takes
        // 10 points.
        EXPECT_EQ(rig.match.score(), 0);
        rig.At(2.0f);
        rig.Press(0);  // nothing stale waits
        EXPECT_EQ(rig.judged.back().result, InputResult::Miss);
    }
}

// At 1.1 s the second note would be exact, but the first is still inside its window and goes
// first: 0.1 s late gives r = 0.6, a Good. Only then does the second note get its turn, 0.02 s
// late and so Sick.
TEST(Judgement, TheOldestWaitingNoteIsJudgedEvenWhenALaterOneIsCloser) {
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, 0], [1100, 0, 0]")));
    rig.At(1.1f);
    rig.Press(0);
    EXPECT_EQ(rig.judged, (std::vector<Judgement>{{InputResult::Good, 0, &rig.Note(0, 0)}}));
    rig.Release(0);
    rig.At(1.12f);
    rig.Press(0);
    EXPECT_EQ(rig.judged.back(), (Judgement{InputResult::Sick, 0, &rig.Note(0, 1)}));
}

// Each case starts close enough to a bound for one judgement to cross it: 0.03 − 0.04 and 0.02 −
// 0.04 stop at 0, and 1.99 + 0.023 stops at 2. The press at 0.5 s misses because the window opens
// only at about 0.833 s.
TEST(Judgement, HealthStaysWithinZeroAndTwoAndZeroLosesTheMatch) {
    struct Case {
        float health;
        float pressAt;  // 0: no press, the note expires
        float expected;
        bool dies;
    };
    for (const Case& c : {
             Case{0.03f, 0.5f, 0.0f, true},   // a miss
             Case{0.02f, 0.0f, 0.0f, true},   // an expiry
             Case{1.99f, 1.0f, 2.0f, false},  // a hit
         }) {
        SCOPED_TRACE(c.health);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, 0]")));
        rig.match.Value()->health = c.health;
        if (c.pressAt > 0.0f) {
            rig.At(c.pressAt);
            rig.Press(0);
        } else {
            rig.At(1.2f);
        }
        EXPECT_FLOAT_EQ(rig.match.health(), c.expected);
        EXPECT_EQ(rig.match.gameState->Current() == GameState::Die, c.dies);
    }
}

// The check times given below are 0.1333 s apart, which puts the first at 1.1 s. The holds
// themselves score nothing, as four of them leave the score at 350; the 250 comes only with
// holding to the end.
TEST(Judgement, ALongNoteHeldToItsEndIsCheckedAlongItsTailAndEarnsTheBonus) {
    struct Case {
        float releaseAt;  // 0: held to the end
        int holds;
        std::int32_t score;
    };
    for (const Case& c : {
             Case{0.0f, 8, 350 + 250},
             Case{1.55f, 4, 350},  // let go between the fourth and fifth checks (1.5 s and 1.6333 s)
         }) {
        SCOPED_TRACE(c.releaseAt);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 1, 1000]")));
        const SectionNote& note = rig.Note(0, 0);
        rig.At(1.0f);
        rig.Press(1);
        FlyingArrow* arrow = rig.arrows->Player1Arrow(note);
        ASSERT_NE(arrow, nullptr);
        float tailAfterFifthCheck = 0.0f;
        // Steps of 0.01 s run to 2.3 s, past the tail's end at 2 s, so the last check is reached
        // and anything wrongly judged afterwards would be counted too.
        for (int step = 1; step <= 130; ++step) {
            const float t = 1.0f + static_cast<float>(step) * 0.01f;
            // The release comes before the clock moves, so a check at t already sees the key up.
            // IsDown keeps the later steps from releasing it again.
            if (c.releaseAt > 0.0f && t >= c.releaseAt && rig.IsDown(1)) rig.Release(1);
            rig.At(t);
            // Step 70 is 1.7 s, after the fifth check at 1.6333 s, the first one to find the key
            // up in the early release case.
            if (step == 70) tailAfterFifthCheck = arrow->TailLength();
        }
        const auto holds = std::count(rig.judged.begin(), rig.judged.end(), Judgement{InputResult::Hold, 1, &note});
        EXPECT_EQ(holds, c.holds);
        EXPECT_EQ(rig.judged.size(), static_cast<std::size_t>(c.holds) + 1);  // the hit and the holds only
        EXPECT_EQ(rig.match.score(), c.score);
        EXPECT_FLOAT_EQ(rig.match.health(), 1.023f);  // letting go early costs no health
        if (c.releaseAt > 0.0f) {
            // The tail stopped shrinking at the first check after the release.
            EXPECT_FALSE(arrow->crunching);
            EXPECT_GT(arrow->TailLength(), 3.0f);
            // Exact equality is meant: from step 70 to step 130 the length must not change at all.
            EXPECT_EQ(arrow->TailLength(), tailAfterFifthCheck);
        } else {
            EXPECT_EQ(arrow->TailLength(), 0.0f);
        }
    }
}

}  // namespace
}  // namespace bopper::testing
