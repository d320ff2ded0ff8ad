// The player's play options in the lanes and the judge: where arrows stand at a song time under
// the scroll speed, constant scroll, downscroll and the visual offset, how long they are shown,
// the downscroll layout, and ghost tapping's free presses.
#include "LaneRig.h"

#include "engine/render/SpriteRenderer.h"
#include "match/MatchLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace bopper::testing {
namespace {

using Judgement = LaneRig::Judgement;

template <class Node>
float TriggerOf(const LaneRig& rig) {
    for (const auto& node : rig.timeline.timeline->listNotes)
        if (dynamic_cast<const Node*>(node.get())) return node->triggerTime;
    return -1.0f;
}

TEST(PlayOptions, ArrowsStandWhereTheScrollOptionsPutThem) {
    // A 1 s hold at 30 s; 1920 × 1080 lanes are 22 units from the game area's edge to the hit line.
    struct Case {
        const char* name;
        std::function<void(PlayerOptions&)> set;
        FlyingDirection direction;
        float at;         // song time
        float height;     // the arrow's height then, from the hit line
        float tail;       // the tail's length
        float createdAt;  // when the arrow appears
        float removedAt;  // when it goes
    };
    const float base = FlyingArrow::kBaseSpeed;  // 8.64 units a second
    const float steady = 22.0f / (base * 3.0f);  // constant scroll, 3000 ms
    for (const Case& c : {
             Case{"default", [](PlayerOptions&) {}, FlyingDirection::BottomUp, 29.0f, -8.64f, 9.37f, 25.0f, 31.5f},
             Case{"downscroll", [](PlayerOptions& o) { o.downscroll = true; }, FlyingDirection::TopDown, 29.0f, 8.64f,
                  9.37f, 25.0f, 31.5f},
             Case{"2x", [](PlayerOptions& o) { o.scrollSpeed = 2.0f; }, FlyingDirection::BottomUp, 29.0f, -17.28f,
                  0.73f + 17.28f, 25.0f, 31.5f},
             // Slow: shown from as far off as at 1x, and gone as far past the targets.
             Case{"0.25x", [](PlayerOptions& o) { o.scrollSpeed = 0.25f; }, FlyingDirection::TopDown, 29.0f, 2.16f,
                  0.73f + 2.16f, 10.0f, 33.0f},
             // Constant: 600 ms from the lane's edge to the target, the tail stretched alike.
             Case{"constant 600 ms", [](PlayerOptions& o) { o.constantScroll = true; }, FlyingDirection::BottomUp,
                  29.4f, -22.0f, 0.73f + 22.0f / 0.6f, 25.0f, 31.5f},
             Case{"constant 3000 ms",
                  [](PlayerOptions& o) {
                      o.constantScroll = true;
                      o.scrollTimeMs = 3000.0f;
                      o.scrollSpeed = 4.0f;  // not used with constant scroll
                  },
                  FlyingDirection::BottomUp, 27.0f, -22.0f, 0.73f + base * steady, 30.0f - 5.0f / steady,
                  31.0f + 0.5f / steady},
             // Drawn where it will be 100 ms later: at the line 100 ms early; shown 100 ms longer ahead.
             Case{"visual +100 ms", [](PlayerOptions& o) { o.visualOffsetMs = 100.0f; }, FlyingDirection::BottomUp,
                  29.9f, 0.0f, 9.37f, 24.9f, 31.5f},
             Case{"visual -50 ms", [](PlayerOptions& o) { o.visualOffsetMs = -50.0f; }, FlyingDirection::BottomUp,
                  29.0f, -8.64f - 0.432f, 9.37f, 25.0f, 31.55f},
         }) {
        SCOPED_TRACE(c.name);
        LaneRig rig(c.direction);
        c.set(rig.match.options);
        ASSERT_TRUE(rig.Play(OneSection(true, "[30000, 2, 1000]")));
        EXPECT_NEAR(TriggerOf<GenNoteTM>(rig), c.createdAt, 1e-4);
        EXPECT_NEAR(TriggerOf<KillNoteTM>(rig), c.removedAt, 1e-4);
        rig.At(c.createdAt);
        FlyingArrow* arrow = rig.arrows->Player1Arrow(rig.Note(0, 0));
        ASSERT_NE(arrow, nullptr);
        rig.At(c.at);
        EXPECT_NEAR(arrow->GetTransform().localPosition.y, c.height, 1e-3);
        EXPECT_NEAR(arrow->TailLength(), c.tail, 1e-3);
        // The tail trails behind the arrow, away from the target.
        const float tailSide = arrow->_longBarRenderer->GetTransform().localPosition.y;
        EXPECT_NEAR(tailSide, (c.direction == FlyingDirection::BottomUp ? -0.5f : 0.5f) * c.tail, 1e-3);
    }
}

TEST(PlayOptions, ConstantScrollCrossesTheLanesOfAnyShapeInItsTime) {
    PlayerOptions options;
    options.constantScroll = true;
    options.scrollTimeMs = 800.0f;
    for (Vector2 screen : {Vector2{1280.0f, 720.0f}, Vector2{720.0f, 1280.0f}, Vector2{1000.0f, 700.0f}}) {
        const float travel = MatchLayout::Compute(screen).LaneTravel();
        const float factor = FlyingArrowController::ScrollFactorFor(options, travel);
        EXPECT_NEAR(FlyingArrow::kBaseSpeed * factor * 0.8f, travel, 1e-3) << screen.x << " x " << screen.y;
    }
    // At half speed practice the song's time runs half as fast: the same 800 ms of real time.
    EXPECT_NEAR(FlyingArrowController::ScrollFactorFor(options, 22.0f, 0.5f),
                2.0f * FlyingArrowController::ScrollFactorFor(options, 22.0f), 1e-5);
    options.constantScroll = false;
    options.scrollSpeed = 1.75f;
    EXPECT_FLOAT_EQ(FlyingArrowController::ScrollFactorFor(options, 22.0f, 0.5f), 1.75f);  // the music's speed
    EXPECT_FLOAT_EQ(FlyingArrowController::ScrollFactorFor(options, 22.0f), 1.75f);
}

TEST(PlayOptions, DownscrollMirrorsTheHitLineAndKeepsTheLanesLength) {
    for (Vector2 screen : {Vector2{1280.0f, 720.0f}, Vector2{720.0f, 1280.0f}, Vector2{2400.0f, 1080.0f}}) {
        SCOPED_TRACE(screen.x);
        const MatchLayout up = MatchLayout::Compute(screen);
        const MatchLayout down = MatchLayout::Compute(screen, {0.0f, 0.0f, 1.0f, 1.0f}, true);
        EXPECT_FLOAT_EQ(down.hitLineY - down.gameArea.y, down.gameArea.y + down.gameArea.height - up.hitLineY);
        EXPECT_FLOAT_EQ(down.LaneTravel(), up.LaneTravel());
        EXPECT_EQ(up.IncomingSide(), -1.0f);
        EXPECT_EQ(down.IncomingSide(), 1.0f);
        EXPECT_EQ(down.playerLanes, up.playerLanes);
    }
}

TEST(PlayOptions, TheVisualOffsetMovesThePictureButNotTheAutomaticPress) {
    LaneRig rig(FlyingDirection::BottomUp, /*autoPlay=*/true);
    rig.match.options.visualOffsetMs = 300.0f;
    ASSERT_TRUE(rig.Play(OneSection(true, "[1000, 1, 0]")));
    float judgedOffset = -1.0f;
    rig.match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(
        &judgedOffset, nullptr, [&] { judgedOffset = rig.match.noteInputAccuracy->offset; }));
    rig.Run(0.5f, 0.98f);
    EXPECT_TRUE(rig.judged.empty()) << "drawn at the line 300 ms early, but not pressed";
    rig.Run(0.99f, 1.1f);
    ASSERT_EQ(rig.judged.size(), 1u);
    EXPECT_EQ(rig.judged[0].result, InputResult::Sick);
    EXPECT_GE(judgedOffset, 0.0f);
    EXPECT_LT(judgedOffset, 1.0f / 60.0f + 1e-4f);
}

TEST(PlayOptions, GhostTappingMakesAPressWithNothingToHitFree) {
    struct Case {
        bool ghostTapping;
        int lane;
        bool noteWaiting;
        std::vector<InputResult> judged;
        std::int32_t score;
        float health;
    };
    for (const Case& c : {
             Case{false, 1, false, {InputResult::Miss}, -10, 0.96f},  // the rule as it stands
             Case{true, 1, false, {}, 0, 1.0f},                       // nothing at all
             Case{true, 1, true, {InputResult::Sick}, 350, 1.023f},   // a note is still judged
             Case{false, 1, true, {InputResult::Sick}, 350, 1.023f},
             Case{true, 5, false, {InputResult::Miss}, 0, 1.0f},  // the opponent's lanes as ever
         }) {
        SCOPED_TRACE(std::to_string(c.ghostTapping) + " lane " + std::to_string(c.lane) + " " +
                     std::to_string(c.noteWaiting));
        LaneRig rig;
        rig.match.options.ghostTapping = c.ghostTapping;
        ASSERT_TRUE(rig.Play(OneSection(c.lane < 4, "[1000, 1, 0]")));
        rig.At(c.noteWaiting ? 1.0f : 0.5f);
        rig.Press(c.lane);
        rig.Release(c.lane);
        std::vector<InputResult> results;
        for (const Judgement& j : rig.judged) results.push_back(j.result);
        EXPECT_EQ(results, c.judged);
        EXPECT_EQ(rig.match.score(), c.score);
        EXPECT_FLOAT_EQ(rig.match.health(), c.health);
    }
}

}  // namespace
}  // namespace bopper::testing
