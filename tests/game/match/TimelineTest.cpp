// The timeline's update rule and the build from a chart.
#include "engine/log/Log.h"
#include "match/BeatController.h"
#include "match/TimeMachine.h"
#include "scenes/MatchAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace bopper {
namespace {

// A timeline of plain nodes that record their firing.
struct Timeline : ::testing::Test {
    // Both members are shared by every step of a test: tm is driven through Add, Play and
    // UpdateTime, and fired collects what its callbacks saw. Comparing fired with a list therefore
    // checks which nodes fired, in what order and how often.
    TimeMachine tm;
    std::vector<float> fired;

    // Adds one node per time, in the order given and not sorted. The callback reads the time from
    // the node it is handed, so one lambda serves every node.
    void Nodes(std::initializer_list<float> times) {
        for (float t : times) tm.Add<TimeNode>(t, TimeNode::Callback::FromCallable(this, nullptr, [this](TimeNode& n) {
            fired.push_back(n.triggerTime);
        }));
    }
};

TEST_F(Timeline, ForwardUpdatesFireEveryDueNodeInTimeOrder) {
    struct Case {
        std::vector<float> updates;
        std::vector<float> expected;
    };
    // The nodes are added as 1.5, 0, 1, so an expected list in rising order also shows that the
    // timeline sorts them.
    for (const Case& c : {
             Case{{0.0f}, {0.0f}},                   // a node at 0 fires on the first update
             Case{{2.0f}, {0.0f, 1.0f, 1.5f}},       // several in one update, in order
             Case{{0.999f}, {0.0f}},                 // just below does not fire
             Case{{1.0f}, {0.0f, 1.0f}},             // exactly at fires
             Case{{1.0f, 1.0f, 1.2f}, {0.0f, 1.0f}}, // nothing fires twice going forward
         }) {
        // All cases run on one fixture. Without this clear and the next one, nodes and firings of
        // an earlier case would show up in the next. Clearing also stops the timeline, so Play has
        // to come again after the nodes are added.
        tm.ClearAndReset();
        fired.clear();
        Nodes({1.5f, 0.0f, 1.0f});
        tm.Play();
        for (float u : c.updates) tm.UpdateTime(u, true);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(Timeline, NodesDueWhileNotFiringAreConsumed) {
    Nodes({1.0f, 2.0f});
    // Two ways of not firing are covered. Node 1 is passed while the timeline is not playing and
    // node 2 while the second argument is false. Neither is made up for by the later firing
    // updates to 1.6 and 3.0.
    tm.UpdateTime(1.5f, true);  // built but not playing
    tm.Play();
    tm.UpdateTime(1.6f, true);
    EXPECT_TRUE(fired.empty());
    tm.UpdateTime(2.5f, false);
    tm.UpdateTime(3.0f, true);
    EXPECT_TRUE(fired.empty());
}

TEST_F(Timeline, StepsBackWithoutFiringAndFiresAgainGoingForward) {
    Nodes({1, 2, 3, 6});
    tm.Play();
    tm.UpdateTime(5.0f, true);
    ASSERT_EQ(fired, (std::vector<float>{1, 2, 3}));
    fired.clear();
    // Going back from 5 to 2.5 passes node 3 and stops at node 2, index 1, the last one not later
    // than the new time. That node becomes due again, so 2.6 fires 2 although 2 lies before 2.5,
    // while node 3 waits until 3.5.
    tm.UpdateTime(2.5f, true);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(tm.checkingIndex, 1);
    EXPECT_EQ(tm.currentTime, 2.5f);
    tm.UpdateTime(2.6f, true);
    EXPECT_EQ(fired, (std::vector<float>{2}));
    tm.UpdateTime(3.5f, true);
    EXPECT_EQ(fired, (std::vector<float>{2, 3}));
}

TEST_F(Timeline, StepsBackBeforeTheFirstNodeAndWaitsThere) {
    Nodes({1, 2, 3, 6});
    tm.Play();
    tm.UpdateTime(5.0f, true);
    fired.clear();
    // No node lies at or before 0.5, so the index stops at 0 and the current time becomes the
    // first node's 1.0, not the 0.5 asked for. The update to 0.7 is still short of that node; 1.0
    // reaches it and fires it again.
    tm.UpdateTime(0.5f, true);
    EXPECT_EQ(tm.checkingIndex, 0);
    EXPECT_EQ(tm.currentTime, 1.0f);
    tm.UpdateTime(0.7f, true);
    EXPECT_TRUE(fired.empty());
    tm.UpdateTime(1.0f, true);
    EXPECT_EQ(fired, (std::vector<float>{1}));
}

TEST_F(Timeline, SingleNodeAndEmptyTimeline) {
    tm.Play();
    // The time must stay at 0 here. Had it moved on to 10, the later update to 4 would be a step
    // back and not the forward step that fires the node.
    tm.UpdateTime(10, true);  // empty: nothing happens
    EXPECT_EQ(tm.currentTime, 0.0f);
    Nodes({4});
    tm.Play();
    tm.UpdateTime(4, true);
    EXPECT_EQ(fired, (std::vector<float>{4}));
}

TEST_F(Timeline, CallbackMayClearTheTimelineItIsFiringFrom) {
    Nodes({1});
    // The clearing node sits among others of the same time, with a later one behind it. All four
    // are due in the update to 3, so the list is emptied while that update still has nodes to deal
    // with. What fired is left unchecked; only the cleared state counts.
    tm.Add<TimeNode>(1.0f, TimeNode::Callback::FromCallable(this, &tm, [this](TimeNode&) { tm.ClearAndReset(); }));
    Nodes({1, 2});
    tm.Play();
    tm.UpdateTime(3, true);
    EXPECT_TRUE(tm.listNotes.empty());
    EXPECT_FALSE(tm.isPlaying);
}

TEST_F(Timeline, NodesAddedByACallbackWaitForTheNextUpdate) {
    // The new node's time, 0.5, is already past when it is added during the update to 2.0. It must
    // not join the running pass, yet it must not be lost either: the next update, to 2.1, fires it
    // without another Play.
    tm.Add<TimeNode>(1.0f, TimeNode::Callback::FromCallable(this, &tm, [this](TimeNode&) { Nodes({0.5f}); }));
    tm.Play();
    tm.UpdateTime(2.0f, true);
    EXPECT_TRUE(fired.empty());
    tm.UpdateTime(2.1f, true);
    EXPECT_EQ(fired, (std::vector<float>{0.5f}));
}

TEST_F(Timeline, TimesThatAreNotNumbersSortFirstAndFireAtOnce) {
    // A NaN compares false with everything, itself included. A sort by plain less-than would then
    // break the ordering std::sort requires, and its behaviour would be undefined.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Enough nodes for the sort to leave its small-range path.
    std::vector<float> times;
    // Counting down gives the sort reversed input. From 40 to 1 the multiples of 7 are 35, 28, 21,
    // 14 and 7, which makes five NaNs and 35 distinct whole numbers.
    for (int i = 40; i > 0; --i) times.push_back(i % 7 == 0 ? nan : static_cast<float>(i));
    for (float t : times) Nodes({t});
    tm.Play();
    ASSERT_EQ(tm.listNotes.size(), times.size());
    std::size_t nans = 0;
    while (nans < tm.listNotes.size() && std::isnan(tm.listNotes[nans]->triggerTime)) ++nans;
    EXPECT_EQ(nans, 5u);
    // Starts one past the first real number, so that no comparison involves a NaN. Strictly less
    // is right because the real times are all different.
    for (std::size_t i = nans + 1; i < tm.listNotes.size(); ++i)
        EXPECT_LT(tm.listNotes[i - 1]->triggerTime, tm.listNotes[i]->triggerTime);
    // The smallest real time is 1, so at 0.5 only the five NaN nodes can have fired. The test
    // counts them, since a NaN never equals another in a list comparison.
    tm.UpdateTime(0.5f, true);
    EXPECT_EQ(fired.size(), 5u);
}

// A node that tells when it is freed.
struct CountedNode : TimeNode {
    // Points at a counter the test owns, which must still exist when the node is freed. The
    // fixture's timeline outlives the locals of a test body, so the test below empties it before
    // it returns.
    int* freed;
    CountedNode(float t, Callback cb, int* f) : TimeNode(t, std::move(cb)), freed(f) {}
    ~CountedNode() override { ++*freed; }
};

TEST_F(Timeline, ClearedNodesAreFreedOnceTheUpdateEndsAlsoAfterAThrowingCallback) {
    int freed = 0;
    // The node being fired is among those cleared. Freeing it at once would destroy the callable
    // while it is still running, so the nodes have to live until the update ends, here by an
    // exception.
    tm.Add<CountedNode>(1.0f, TimeNode::Callback::FromCallable(this, &tm, [this](TimeNode&) {
        tm.ClearAndReset();
        throw std::runtime_error("callback failed");
    }), &freed);
    tm.Add<CountedNode>(2.0f, TimeNode::Callback{}, &freed);
    tm.Play();
    EXPECT_THROW(tm.UpdateTime(1.0f, true), std::runtime_error);
    // Both count: the node at 1 that threw and the node at 2 that was never due.
    EXPECT_EQ(freed, 2);
    // A later clear, outside any update, frees at once.
    tm.Add<CountedNode>(3.0f, TimeNode::Callback{}, &freed);
    // Going from 2 to 3 at once shows that the throw did not leave the timeline believing an
    // update is still running.
    tm.ClearAndReset();
    EXPECT_EQ(freed, 3);
}

// The build, with a handler that records what it is given.
struct Recorder : ITimeNodeHandler {
    int clears = 0;
    std::vector<GenerateBeatInfo> seen;
    void ClearAndResetTimeNode() override { ++clears; }
    // Keeps a copy for each section, because the build hands over its info by reference and later
    // changes to it must not alter what was recorded.
    void AddTimeNodes(TimeMachine&, const SongSection&, GenerateBeatInfo& gbi) override { seen.push_back(gbi); }
};

struct Build : ::testing::Test {
    AssetStore store;
    // The members' order matters: match is made from store, and handlers takes the addresses of a
    // and b, so each has to come after what it uses.
    MatchDataAsset& match = CreateMatchAssets(store);
    SongInfoAsset chart;
    TimeMachine tm;
    BeatController beat;
    Recorder a, b;
    std::vector<ITimeNodeHandler*> handlers{&a, &b};
    LogCapture log;

    void SetUp() override {
        beat.match = &match;
        match.songInfo = &chart;
    }
};

TEST_F(Build, WalksTheSectionsWithTheFirstTempoThroughout) {
    // At 120 BPM a beat is 60000 / 120 = 500 ms and a step a quarter of it, 125 ms. The third
    // section starts after 32 steps and has 8 of its own, so the fourth starts at step 40, or 40 x
    // 125 = 5000 ms. The first section lists its note at 900 before the one at 500 on purpose.
    ASSERT_TRUE(chart.FromJson(R"({"song": "s", "bpm": 120, "notes": [
        {"bpm": 120, "mustHitSection": false, "sectionNotes": [[900, 1, 0], [500, 0, 0]]},
        {"bpm": 120, "sectionNotes": []},
        {"bpm": 200, "changeBPM": true, "lengthInSteps": 8, "sectionNotes": [[4200, 2, 0]]},
        {"bpm": 200, "sectionNotes": [[5000, 3, 0]]}]})"));
    ASSERT_TRUE(beat.GenerateBPMEvents(tm, handlers));
    EXPECT_EQ(a.clears, 1);
    // The handler is given all four sections, the empty one too, although that one gets no turn
    // node.
    ASSERT_EQ(b.seen.size(), 4u);
    EXPECT_EQ(b.seen[2].totalPos, 4000.0f);  // 2 x 16 steps x 125 ms
    EXPECT_EQ(b.seen[3].totalPos, 5000.0f);  // still 125 ms a step after the change to 200
    EXPECT_EQ(b.seen[3].totalSteps, 40);
    EXPECT_EQ(b.seen[3].noteIndex, 3);
    EXPECT_EQ(b.seen[3].curBPM, 120);
    EXPECT_EQ(b.seen[1].CrochetInSecs(), 0.5f);

    // Turn nodes: none for the empty section; the first listed note gives the time.
    ASSERT_EQ(tm.listNotes.size(), 3u);
    // The cast holds because the recording handlers add no nodes, so the list contains turn nodes
    // alone.
    auto& first = static_cast<PlayerTurnNodeTM&>(*tm.listNotes[0]);
    EXPECT_EQ(first.triggerTime, 0.9f);
    EXPECT_EQ(first.player, PlayerType::Player2);
    EXPECT_TRUE(tm.dirty);
    // The build only fills the timeline; starting it is left to the caller.
    EXPECT_FALSE(tm.isPlaying);
}

TEST_F(Build, TurnNodesPublishTheirSingerEveryTime) {
    ASSERT_TRUE(chart.FromJson(R"({"notes": [{"sectionNotes": [[0, 1, 0]]}, {"sectionNotes": [[100, 1, 0]]}]})"));
    std::vector<PlayerType> turns;
    // Both sections belong to the same player. A value that told its listeners only about changes
    // would give one entry here, not two.
    match.playerTurn->AddListener(Delegate<void()>::FromCallable(this, nullptr, [&] { turns.push_back(match.playerTurn->data); }));
    ASSERT_TRUE(beat.GenerateBPMEvents(tm, handlers));
    tm.Play();
    tm.UpdateTime(0.5f, true);
    EXPECT_EQ(turns, (std::vector<PlayerType>{PlayerType::Player1, PlayerType::Player1}));
}

TEST_F(Build, ChartWithoutSectionsIsRefusedWithAnError) {
    ASSERT_TRUE(chart.FromJson(R"({"song": "empty", "notes": []})"));
    // The refusal comes before the handlers are cleared, so a failed build leaves them as they
    // were. A missing chart is refused too.
    EXPECT_FALSE(beat.GenerateBPMEvents(tm, handlers));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "has no sections"));
    EXPECT_EQ(a.clears, 0);
    match.songInfo = nullptr;
    EXPECT_FALSE(beat.GenerateBPMEvents(tm, handlers));
}

TEST_F(Build, ChartsPastTheLimitsMadeWithoutTheImportAreRefusedBeforeAnyNode) {
    // The import refuses such charts; one made in code meets the same refusal at the build.
    SongSection section;
    // Creates the optional list with one note in it, which each case then gives its own hold
    // length.
    section.sectionNotes2.emplace(1);
    struct Case {
        std::int32_t bpm;
        float hold;
        const char* error;
    };
    // The last case fails at section 71, counted from 0. With 100 equal sections that means about
    // 70000 nodes each: 71 of them make 4970000 and still fit, the next brings 5040000.
    for (const Case& c : {Case{0, 0.0f, "the first section's tempo is 0 BPM: the timeline cannot be built"},
                          Case{-120, 0.0f, "the first section's tempo is -120 BPM"},
                          Case{100, 7000000.0f, "section 71, note 0 takes the chart's timeline past 5000000 nodes"}}) {
        SCOPED_TRACE(c.error);
        auto info = std::make_shared<SongInfo>();
        section.bpm = c.bpm;
        section.sectionNotes2->front().sustainLength = c.hold;
        info->notes.assign(100, section);
        chart.Value(info);
        log.Clear();
        a.clears = 0;
        EXPECT_FALSE(beat.GenerateBPMEvents(tm, handlers));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.error));
        // The limits are checked before anything is touched, so neither the handlers nor the
        // timeline show any trace of the refused chart.
        EXPECT_EQ(a.clears, 0);
        EXPECT_TRUE(tm.listNotes.empty());
    }
}

TEST(TimeNodes, TriggerTimesOfTheNoteKinds) {
    SongSection section;
    SectionNote note;
    // Note times are in milliseconds and trigger times in seconds: the note is struck at 2 s and
    // held until 2.5 s.
    note.strumTime = 2000;
    note.sustainLength = 500;
    TimeNode::Callback none;
    // A lead of 5 s would give 2 - 5 = -3, which is held at 0. The lead of 1.5 s below gives 0.5.
    EXPECT_EQ(GenNoteTM(section, note, none, 5.0f).triggerTime, 0.0f);
    EXPECT_EQ(GenNoteTM(section, note, none, 1.5f).triggerTime, 0.5f);
    // Counts from the end of the hold: 2 + 0.5 + 0.25 = 2.75.
    EXPECT_EQ(KillNoteTM(section, note, none, 0.25f).triggerTime, 2.75f);
    EXPECT_EQ(AddInputNodeTM(section, note, none).triggerTime, 2.0f - 0.16666667f);
    EXPECT_EQ(RemoveInputNodeTM(section, note, none).triggerTime, 2.0f + 0.16666667f);
    VerifyHoldNoteTM hold(section, note, none, 0.125f, false), last(section, note, none, 0.5f, true);
    EXPECT_EQ(hold.triggerTime, 2.0f + 0.125f - 0.16666667f);
    // The group holds plain addresses of both parts, so they must outlive its use. Letting go of
    // one part through unHold also ends the other, as the checks on last show.
    hold.SetListHold(std::make_shared<const VerifyHoldNoteTM::HoldGroup>(VerifyHoldNoteTM::HoldGroup{&hold, &last}));
    hold.unHold();
    EXPECT_TRUE(last.isEnd());
    EXPECT_TRUE(last.isFinished());
    EXPECT_FLOAT_EQ(hold.GetDistance(1.0f, 2.0f), -0.9f);
    EXPECT_FLOAT_EQ(hold.GetNoteLength(2.0f), 0.45f);
}

}  // namespace
}  // namespace bopper
