// The note lanes: when arrows appear and go, where they stand, their tails, their automatic play,
// the pools they come from, and the layout of the lane targets.
#include "LaneRig.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "match/CameraFlyingArrow.h"
#include "match/MatchLayout.h"
#include "menus/GlobalDataManager.h"
#include "variables/VisualState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace bopper::testing {
namespace {

using Judgement = LaneRig::Judgement;

// Plays small charts through the note lanes and checks the arrows, keys, judgements and log lines
// that come out. A test first calls Play(), which builds the timeline; At() then moves the song
// time and fires the timeline nodes that have come due, which is enough to create, move and remove
// arrows. Automatic presses also need frames, so those tests step the engine or use Run(). Heights
// are local positions: 0 is the hit line for an arrow, and a tail is measured from its arrow. The
// last test builds its own scene, as it checks the layout of the targets and needs no chart.
float Height(const FlyingArrow& arrow) { return arrow.GetTransform().localPosition.y; }
float TailHeight(const FlyingArrow& arrow) { return arrow._longBarRenderer->GetTransform().localPosition.y; }

// Counts whole-message matches at one level, so a line repeated at each tail check can be told
// from one written once.
int CountLines(const LogCapture& log, LogLevel level, const std::string& message) {
    int n = 0;
    for (const LogCapture::Line& line : log.Lines()) n += line.level == level && line.message == message;
    return n;
}

TEST(NoteLanes, AnArrowLivesFromPrepareTimeBeforeItsNoteUntilKillTimeAfterIt) {
    struct Case {
        const char* note;
        FlyingDirection direction;
        float createdAt;
        float heightThen;  // 8.64 units per second from the hit line
        float removedAt;
        float heightAtRemoval;  // had it not been hit
    };
    // An arrow appears 5 s before its note, but not before song time 0, and goes 0.5 s after the
    // note or its hold ends. The note at 2 s therefore starts at 0 with a height of 2 × 8.64 =
    // 17.28, and those at 10 s start at 5 with 5 × 8.64 = 43.2. The 1 s hold moves the removal
    // from 10.5 to 11.5.
    for (const Case& c : {
             Case{"[2000, 0, 0]", FlyingDirection::TopDown, 0.0f, 17.28f, 2.5f, -4.32f},  // never before the song
             Case{"[10000, 3, 0]", FlyingDirection::TopDown, 5.0f, 43.2f, 10.5f, -4.32f},
             Case{"[10000, 3, 0]", FlyingDirection::BottomUp, 5.0f, -43.2f, 10.5f, 4.32f},
             Case{"[10000, 1, 1000]", FlyingDirection::TopDown, 5.0f, 43.2f, 11.5f, -12.96f},  // after its hold
         }) {
        SCOPED_TRACE(c.note);
        LaneRig rig(c.direction);
        ASSERT_TRUE(rig.Play(OneSection(true, c.note)));
        const SectionNote& note = rig.Note(0, 0);
        // For the note at 2 s the creation time is cut to 0, so there is no earlier moment of the
        // song to look at.
        if (c.createdAt > 0.0f) {
            rig.At(c.createdAt - 0.01f);
            EXPECT_EQ(rig.arrows->Player1Arrow(note), nullptr);
        }
        rig.At(c.createdAt);
        FlyingArrow* arrow = rig.arrows->Player1Arrow(note);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetSceneObject().Parent(), rig.playerLanes[note.noteData]);
        EXPECT_NEAR(Height(*arrow), c.heightThen, 1e-4);
        rig.At(note.strumTime / 1000.0f);
        EXPECT_FLOAT_EQ(Height(*arrow), 0.0f);
        rig.At(c.removedAt - 0.01f);
        EXPECT_EQ(rig.arrows->Player1Arrow(note), arrow);
        // At() removes the arrow at this time, so its position there is computed by a direct call
        // beforehand. The pointer stays usable after the removal because the pool deactivates the
        // object and keeps it.
        arrow->UpdatePosition(c.removedAt);
        EXPECT_NEAR(Height(*arrow), c.heightAtRemoval, 1e-4);
        rig.At(c.removedAt);
        EXPECT_EQ(rig.arrows->Player1Count(), 0u);
        EXPECT_FALSE(arrow->GetSceneObject().IsActiveSelf());  // back in its pool
    }
}

TEST(NoteLanes, ALongNoteTrailsItsTailAndConsumesItAtTheHitLineOnceHit) {
    for (FlyingDirection direction : {FlyingDirection::TopDown, FlyingDirection::BottomUp}) {
        const float behind = direction == FlyingDirection::TopDown ? 1.0f : -1.0f;
        LaneRig rig(direction);
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 1, 1000]")));
        rig.At(0.5f);
        FlyingArrow* arrow = rig.arrows->Player1Arrow(rig.Note(0, 0));
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->TailLength(), 9.37f, 1e-5);  // 0.73 + 8.64 per held second
        // The tail's position is its centre, half its length behind the arrow: above it when
        // arrows fall, below it when they rise.
        EXPECT_NEAR(TailHeight(*arrow), behind * 9.37f / 2.0f, 1e-5);
        EXPECT_EQ(arrow->_vsLongNote->state(), 1);
        EXPECT_FALSE(arrow->crunching);

        rig.At(1.0f);
        rig.Press(1);
        EXPECT_TRUE(arrow->crunching);
        EXPECT_EQ(arrow->_vsLongNote->state(), 2);
        rig.At(1.5f);  // held through the tail checks so far
        EXPECT_TRUE(arrow->crunching);
        // Half a second after the hit, 0.5 × 8.64 = 4.32 of the tail has been consumed.
        EXPECT_NEAR(arrow->ld, 9.37f - 4.32f, 1e-4);
        EXPECT_NEAR(arrow->TailLength(), 9.37f - 4.32f, 1e-4);
        // The arrow itself has moved on to 4.32 past the hit line, so the tail's offset must add
        // that distance back. For falling arrows the centre is at -4.32 + 2.525 + 4.32 = 2.525,
        // which puts the tail's near end exactly on the hit line.
        EXPECT_NEAR(TailHeight(*arrow), behind * ((9.37f - 4.32f) / 2.0f + 4.32f), 1e-4);  // from the hit line up
        // By now 1.2 × 8.64 = 10.368 would be consumed, more than the 9.37 there was, so the
        // length must stop at 0 and not turn negative. The arrow still exists, as its removal
        // comes at 2.5.
        rig.At(2.2f);
        EXPECT_EQ(arrow->TailLength(), 0.0f);
    }
}

TEST(NoteLanes, TailChecksComeEveryThirdOfABeatAtTheFirstSectionsTempo) {
    struct Case {
        float sustain;
        int bpm;
        int checks;
    };
    // The counts agree with points a third of a beat apart over the hold plus 1/3 s, where the
    // first two points get no check. At 150 BPM the spacing is 0.1333 s, so a 1 s hold gives
    // 1.3333 / 0.1333 = 10 points and 8 checks. At 60 BPM a 0.1 s hold gives 0.4333 / 0.3333 = 1.3
    // points and no check.
    for (const Case& c : {
             Case{1000.0f, 150, 8},  // 10 points: checks at 2 to 9
             Case{100.0f, 150, 1},   // about 3.25 points: one check, the last
             Case{100.0f, 60, 0},    // below 3 points: none
             Case{7000000.0f, 15000, 0},     // more than a note may have: refused with a warning
         }) {
        SCOPED_TRACE(c.sustain);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, " + std::to_string(c.sustain) + "]", c.bpm)));
        std::vector<const VerifyHoldNoteTM*> tail, hold;
        // Both handlers put the same node type on the timeline. Only the judge's checks carry a
        // group, which is what sorts them here.
        for (const auto& node : rig.timeline.timeline->listNotes)
            if (const auto* check = dynamic_cast<const VerifyHoldNoteTM*>(node.get()))
                (check->groupHolds ? hold : tail).push_back(check);
        ASSERT_EQ(tail.size(), static_cast<std::size_t>(c.checks));
        ASSERT_EQ(hold.size(), tail.size());  // the judge's hold checks fall on the same points
        const double spacing = 60.0 / c.bpm / 3.0;
        for (std::size_t i = 0; i < tail.size(); ++i) {
            // For the 1 s hold the first check falls at 1 + 2 × 0.1333 - 0.1667 = 1.1 and the last
            // at 1 + 9 × 0.1333 - 0.1667 = 2.0333, shortly after the hold's nominal end at 2.
            EXPECT_NEAR(tail[i]->triggerTime, 1.0 + (i + 2) * spacing - 1.0 / 6.0, 1e-5);
            EXPECT_EQ(tail[i]->triggerTime, hold[i]->triggerTime);
            // Only the last check is marked as finishing the note, so a note with a single check
            // has that mark on its first.
            EXPECT_EQ(tail[i]->isFinished(), i + 1 == tail.size());
            EXPECT_EQ(hold[i]->isFinished(), i + 1 == tail.size());
            // One list for the whole note, shared by its checks.
            EXPECT_EQ(hold[i]->groupHolds.get(), hold[0]->groupHolds.get());
            EXPECT_EQ(hold[i]->groupHolds->size(), hold.size());
        }
        // Both of the last two cases have no checks, but only the refused one may warn; a hold
        // that is merely too short is normal.
        EXPECT_EQ(rig.log.ContainsSubstring(LogLevel::Warning, "needs too many"), c.sustain > 1e6f);
    }
}

TEST(NoteLanes, TheChecksOfANoteShareOneGroupHoweverLongTheHold) {
    // 100 s at 15000 BPM: 75,248 checks. With a list of its own in each check, that took 45 GB.
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 0, 100000], [500, 1, 1000]", 15000)));
    // Raw pointers, so that collecting the groups does not raise the use count compared below.
    std::set<const VerifyHoldNoteTM::HoldGroup*> groups;
    std::size_t checks = 0;
    const VerifyHoldNoteTM* first = nullptr;
    for (const auto& node : rig.timeline.timeline->listNotes) {
        const auto* check = dynamic_cast<const VerifyHoldNoteTM*>(node.get());
        if (!check || !check->groupHolds) continue;
        ++checks;
        groups.insert(check->groupHolds.get());
        // The node is picked by its hold length because the timeline also holds the checks of the
        // second, shorter note.
        if (check->noteInfo->sustainLength == 100000.0f && !first) first = check;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(groups.size(), 2u);
    // The spacing is 60 / 15000 / 3 = 0.001333 s: 100.3333 s gives 75,250 points and so 75,248
    // checks, and the 1 s hold gives 1,000 points and 998 checks.
    EXPECT_EQ(first->groupHolds->size(), 75248u);
    EXPECT_EQ(checks, 75248u + 998u);
    EXPECT_EQ(first->groupHolds.use_count(), 75248);  // held by the checks alone
    // Letting go ends every check of the note, and no other.
    const_cast<VerifyHoldNoteTM*>(first)->unHold();
    for (const VerifyHoldNoteTM* check : *first->groupHolds) EXPECT_TRUE(check->isEnd());
    for (const auto& node : rig.timeline.timeline->listNotes) {
        const auto* check = dynamic_cast<const VerifyHoldNoteTM*>(node.get());
        if (check && check->groupHolds) {
            // Comparing the group pointers covers both directions: the checks of the released note
            // have ended, and the 998 of the other note are still open.
            EXPECT_EQ(check->isEnd(), check->groupHolds == first->groupHolds);
        }
    }
}

TEST(NoteLanes, EveryTailCheckIsLoggedForTheOpponentAndAnUnknownLaneIsAnError) {
    struct Case {
        bool mustHit;
        const char* note;
        std::vector<std::pair<LogLevel, std::string>> lines;  // each written at all 8 checks
    };
    // The opponent's keys follow the player's four, so lane 2 is logged as key 6 and lane 5 as key
    // 9. Lane 5 exists on neither side: its checks are still on the timeline and report an error,
    // though no arrow is shown for it.
    for (const Case& c : {
             Case{true, "[1000, 5, 1000]", {{LogLevel::Error, "[FlyingArrowController] | VerifyHoldNote | Something went wrong | key: 5"}}},
             Case{false, "[1000, 2, 1000]", {{LogLevel::Log, "[FlyingArrowController] | VerifyHoldGhostNote | key: 6"}}},
             Case{false, "[1000, 5, 1000]",
                  {{LogLevel::Log, "[FlyingArrowController] | VerifyHoldGhostNote | key: 9"},
                   {LogLevel::Error, "[FlyingArrowController] | VerifyHoldGhostNote | Something went wrong | key: 9"}}},
         }) {
        SCOPED_TRACE(c.note);
        LaneRig rig;
        ASSERT_TRUE(rig.Play(OneSection(c.mustHit, c.note)));
        rig.At(0.5f);
        const SectionNote& note = rig.Note(0, 0);
        const bool shown = note.noteData <= 3;
        EXPECT_EQ(rig.arrows->Player1Count() + rig.arrows->Player2Count(), shown ? 1u : 0u);
        // One jump over the whole hold, whose last check is at 2.0333. The nodes passed on the way
        // must each fire, or the counts would be below 8.
        rig.At(3.0f);
        for (const auto& [level, message] : c.lines) EXPECT_EQ(CountLines(rig.log, level, message), 8) << message;
        if (!shown) {
            EXPECT_TRUE(rig.judged.empty());  // the judge takes no note of such a lane
        }
    }
}

TEST(NoteLanes, SelfPlayingArrowsPressTheirLaneAtTheHitLineAndLetGoOfATapAfterATenthOfASecond) {
    struct Case {
        bool mustHit;
        bool autoPlay;  // the developer's switch
        int key;
        bool plays;
        std::int32_t score;
        float health;
    };
    for (const Case& c : {
             Case{false, false, 6, true, 0, 1.0f},  // the opponent's lanes change neither score nor health
             Case{true, true, 2, true, 350, 1.023f},
             Case{true, false, 2, false, 0, 1.0f},
         }) {
        SCOPED_TRACE(c.key);
        LaneRig rig(FlyingDirection::TopDown, c.autoPlay);
        ASSERT_TRUE(rig.Play(OneSection(c.mustHit, "[1000, 2, 0]")));
        const SectionNote& note = rig.Note(0, 0);
        rig.At(0.95f);
        rig.engine.StepFrame();
        EXPECT_FALSE(rig.IsDown(c.key));
        rig.At(1.0f);
        // The press happens in a frame, not in At(): the song time only puts the arrow on the hit
        // line.
        rig.engine.StepFrame();
        EXPECT_EQ(rig.IsDown(c.key), c.plays);
        if (c.plays) {
            EXPECT_EQ(rig.judged, (std::vector<Judgement>{{InputResult::Sick, c.key, &note}}));
            FlyingArrow* arrow = c.mustHit ? rig.arrows->Player1Arrow(note) : rig.arrows->Player2Arrow(note);
            ASSERT_NE(arrow, nullptr);
            EXPECT_EQ(arrow->_vsKilledNote->state(), 1);
            EXPECT_EQ(rig.arrows->lastFlyingArrow, arrow);
        }
        EXPECT_EQ(rig.match.score(), c.score);
        EXPECT_FLOAT_EQ(rig.match.health(), c.health);
        // The song time stays at 1.0 from here, so the release is timed by frames alone. Five
        // frames are 0.083 s and the key is still down; the sixth reaches 0.1 s.
        rig.engine.RunFrames(5);
        EXPECT_EQ(rig.IsDown(c.key), c.plays);
        rig.engine.RunFrames(1);  // 0.1 s after the press
        EXPECT_FALSE(rig.IsDown(c.key));
        EXPECT_EQ(rig.arrows->lastFlyingArrow, nullptr);
    }
}

TEST(NoteLanes, AnOpponentsLongNoteIsHeldUntilItsTailIsConsumedAndEarnsTheHoldBonus) {
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(false, "[1000, 0, 1000]")));
    const SectionNote& note = rig.Note(0, 0);
    rig.Run(0.9f, 2.0f);
    EXPECT_TRUE(rig.IsDown(4));
    // Starts one frame after the end of the previous run, so that the frame at 2.0 is not played
    // twice. The tail is used up at 1 + 1.0845 = 2.0845, after the last check at 2.0333, so the
    // key is still held at all eight checks.
    rig.Run(2.0f + 1.0f / 60.0f, 2.3f);  // the tail is gone 9.37 / 8.64 s after the hit
    EXPECT_FALSE(rig.IsDown(4));
    std::vector<Judgement> expected{{InputResult::Sick, 4, &note}};
    expected.insert(expected.end(), 8, Judgement{InputResult::Hold, 4, &note});
    EXPECT_EQ(rig.judged, expected);
    // An opponent's tap scores 0 even when judged Sick, as the test of single taps shows, so these
    // 250 points come from the hold.
    EXPECT_EQ(rig.match.score(), 250);
    EXPECT_FLOAT_EQ(rig.match.health(), 1.0f);
}

// A chord on the opponent's lanes 4 and 5, then lane 4 again within 0.1 s: each lane is let go by
// the arrow that holds it, whichever pressed last.
TEST(NoteLanes, OverlappingAutomaticPressesLeaveNoKeyHeld) {
    // The presses at 1.0 are due to end at 1.1, but the third note presses lane 4 at 1.05. If an
    // arrow's release relied only on the latest press, the key of an earlier arrow could stay
    // down.
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(false, "[1000, 0, 0], [1000, 1, 0], [1050, 0, 0]")));
    rig.Run(0.9f, 1.5f);
    for (int key = 0; key < 8; ++key) EXPECT_FALSE(rig.IsDown(key)) << key;
    // A key warns when it is pressed while down or released while up, so a silent log shows that
    // the overlapping arrows on lane 4 did not press or release it twice.
    EXPECT_FALSE(rig.log.ContainsSubstring(LogLevel::Warning, "Already"));
    // Counted per note and not by position in the list, since the two notes of the chord fall at
    // the same time and their order does not matter.
    EXPECT_EQ(std::count(rig.judged.begin(), rig.judged.end(), Judgement{InputResult::Sick, 4, &rig.Note(0, 0)}), 1);
    EXPECT_EQ(std::count(rig.judged.begin(), rig.judged.end(), Judgement{InputResult::Sick, 5, &rig.Note(0, 1)}), 1);
    EXPECT_EQ(std::count(rig.judged.begin(), rig.judged.end(), Judgement{InputResult::Sick, 4, &rig.Note(0, 2)}), 1);
}

TEST(NoteLanes, AnArrowThatLeavesTheScreenWhileHoldingItsKeyLetsGo) {
    LaneRig rig;
    ASSERT_TRUE(rig.Play(OneSection(false, "[1000, 0, 1000]")));
    rig.Run(0.9f, 1.1f);
    ASSERT_TRUE(rig.IsDown(4));
    // The arrow is due to go at 1 + 1 + 0.5 = 2.5. No frame runs between this jump and the checks,
    // so the removal itself has to release the key; waiting for the next frame would leave it
    // stuck.
    rig.At(3.0f);  // a stall: the song jumps past the arrow's removal
    EXPECT_EQ(rig.arrows->Player2Count(), 0u);
    EXPECT_FALSE(rig.IsDown(4));
    // Later frames must not release the key once more, which would log "Already up?".
    rig.Run(3.0f, 3.5f);
    EXPECT_FALSE(rig.log.ContainsSubstring(LogLevel::Warning, "Already"));
}

TEST(NoteLanes, EveryArrowTemplateFillsItsPoolUnderItsLane) {
    LaneRig rig;
    // One arrow for each of the eight pools. The Get() calls below take these, so the number made
    // must still be 8 at the end.
    ArrowPools::Warm(*rig.pool, 1);
    EXPECT_EQ(rig.ArrowsMade(), 8u);
    for (int lane = 0; lane < 4; ++lane) {
        for (bool ghost : {false, true}) {
            const std::string_view id = (ghost ? ArrowPools::kOpponentTemplates : ArrowPools::kPlayerTemplates)[lane];
            SceneObject* object = com::vellum::EasyPool::Get(id);
            ASSERT_NE(object, nullptr) << id;
            EXPECT_EQ(object->Parent(), (ghost ? rig.opponentLanes : rig.playerLanes)[lane]);
            const FlyingArrow* arrow = object->GetComponent<FlyingArrow>();
            ASSERT_NE(arrow, nullptr) << id;
            EXPECT_NE(arrow->_longBarRenderer, nullptr);
            EXPECT_NE(arrow->_vsLongNote, nullptr);
            EXPECT_NE(arrow->_vsKilledNote, nullptr);
            // This is the fixed part of the tail's length, as in 0.73 + 8.64 = 9.37 for a hold of
            // one second.
            EXPECT_FLOAT_EQ(arrow->_sustainLengthOffset, 0.73f);
        }
    }
    EXPECT_EQ(rig.ArrowsMade(), 8u);
    EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
}

TEST(NoteLanes, ArrowsComeFromTheirPoolsAndAWarmPoolMakesNone) {
    LaneRig rig;
    std::size_t mostShown = 0;
    auto playThrough = [&] {
        // Covers 0 to 13 s in steps of 0.05 s. No frames are needed, because the song time alone
        // takes arrows from their pools and returns them.
        for (int step = 0; step <= 260; ++step) {
            rig.At(static_cast<float>(step) * 0.05f);
            mostShown = std::max(mostShown, rig.arrows->Player1Count());
        }
    };
    ASSERT_TRUE(rig.PlayFixture("stream.json"));  // twelve notes a second apart
    playThrough();
    EXPECT_EQ(rig.arrows->Player1Count(), 0u);
    const std::size_t made = rig.ArrowsMade();
    // An arrow is out for 5.5 s, and a window of that length holds at most six notes one second
    // apart. Making no more than were shown at once means that returned arrows are used again.
    EXPECT_EQ(made, mostShown);  // 5 s ahead and 0.5 s after: six at most
    EXPECT_EQ(made, 6u);

    // The same rig and pools go on into a second match, which must find its six arrows already
    // made.
    ASSERT_TRUE(rig.PlayFixture("stream.json"));  // the next match
    playThrough();
    EXPECT_EQ(rig.ArrowsMade(), made);
    for (const auto& line : rig.log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

// The lanes stand on the game area of the lanes' own camera: each side's targets at its columns'
// centres on the hit line, the camera sized so the lanes keep their world size, laid out again
// (never scaled twice) when the screen changes shape.
TEST(NoteLanes, TheLaneTargetsStandOnTheGameAreaAndFollowTheScreensShape) {
    LogCapture log;
    Engine engine;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    SceneManager& scenes = engine.GetSceneManager();

    SceneObject& cameraObject = scenes.CreateObject("LaneCamera");
    cameraObject.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
    Camera& camera = cameraObject.AddComponent<Camera>();  // 1920 × 1080 until a frame is drawn
    std::array<SceneObject*, 2> containers{&scenes.CreateObject("Player"), &scenes.CreateObject("Opponent")};
    containers[1]->GetTransform().localPosition = {0.0f, 0.0f, 3.0f};
    std::array<std::vector<SpriteRenderer*>, 2> targets;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            SceneObject& target = containers[side]->CreateChild("Target" + std::to_string(i));
            // Starts away from any lane, so a target that is not moved fails the test. The depth
            // of 0.5 is checked later, as the layout may change only x and y.
            target.GetTransform().localPosition = {9.0f, 9.0f, 0.5f};
            target.GetTransform().localScale = side == 0 ? Vector3{1.0f, 1.0f, 1.0f} : Vector3{0.6f, 0.6f, 1.0f};
            targets[side].push_back(&target.AddComponent<SpriteRenderer>());
        }
    }
    RectTransform& button = scenes.CreateObject("LaneButton").AddComponent<RectTransform>();
    button.sizeDelta = {200.0f, 100.0f};

    SceneObject& layoutObject = scenes.CreateObject("Layout");
    // Inactive while the fields are filled in, so the component is not switched on before its
    // camera, targets and button are set.
    layoutObject.SetActive(false);
    CameraFlyingArrow& layout = layoutObject.AddComponent<CameraFlyingArrow>();
    layout._camera = &camera;
    layout._match = &match;
    layout._flyingArrows = targets[0];
    layout._flyingArrowsPlayer2 = targets[1];
    layout._coitainerFlyingArrow = &containers[0]->GetTransform();
    layout._coitainerFlyingArrowPlayer2 = &containers[1]->GetTransform();
    layout._refButton = &button;
    // The button's width of 200 over a design width of 100 gives a factor of 2: the player's
    // targets go from scale 1 to 2 and the opponent's from 0.6 to 1.2, depth scale included.
    layout._designSize = {100.0f, 100.0f};  // the buttons are twice as wide as designed
    layoutObject.SetActive(true);

    auto expectLaidOutFor = [&](int width, int height) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const MatchLayout expected = MatchLayout::Compute({static_cast<float>(width), static_cast<float>(height)});
        EXPECT_NEAR(camera.orthographicSize, expected.OrthographicSize(), 1e-4f);
        const Rect view = CameraFlyingArrow::OrthographicBounds(camera);
        // Turns a world position into screen pixels through the camera's visible rectangle, so
        // that targets can be compared with MatchLayout, which works in pixels. A point in the
        // middle of the view lands at half the width and half the height.
        auto toPixels = [&](Vector3 world) {
            return Vector2{(world.x - view.x) / view.width * static_cast<float>(width),
                           (world.y - view.y) / view.height * static_cast<float>(height)};
        };
        for (int side = 0; side < 2; ++side) {
            EXPECT_NEAR(toPixels(containers[side]->GetTransform().Position()).y, expected.hitLineY, 0.01f);
            for (int i = 0; i < 4; ++i) {
                const Transform& t = targets[side][i]->GetTransform();
                const Vector2 at = toPixels(t.Position());
                EXPECT_NEAR(at.x, expected.LaneCenterX(side == 0, i), 0.01f) << side << " " << i;
                EXPECT_NEAR(at.y, expected.hitLineY, 0.01f);
                EXPECT_EQ(t.localPosition.z, 0.5f);
                // Expected to be the same after each layout. A factor applied to the already
                // scaled targets would give 4 and 2.4 the second time.
                EXPECT_EQ(t.localScale, side == 0 ? (Vector3{2.0f, 2.0f, 2.0f}) : (Vector3{1.2f, 1.2f, 2.0f}));
            }
        }
    };
    engine.StepFrame();  // laid out in its first frame, before the match is ready
    expectLaidOutFor(1920, 1080);
    // Becoming ready must leave the layout as it is, whether or not it is computed again.
    match.gameState->SetState(GameState::Ready);
    expectLaidOutFor(1920, 1080);
    camera.pixelWidth = 720;  // what drawing a frame on a tall screen writes
    camera.pixelHeight = 1280;
    // The new size is picked up in the next frame, without any call to the layout from here.
    engine.StepFrame();
    expectLaidOutFor(720, 1280);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bopper::testing
