// The match timeline wired to the shared match state: the game state drives it and the
// published song time moves it.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "scenes/MatchAssets.h"
#include "scenes/TimelineRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace bopper {
namespace {

struct TimelineRigTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    SongInfoAsset chart;
    std::vector<PlayerType> turns;

    void SetUp() override {
        ASSERT_TRUE(chart.FromJson(R"({"song": "rig", "bpm": 120, "notes": [
            {"mustHitSection": true,  "sectionNotes": [[1000, 0, 0]]},
            {"mustHitSection": false, "sectionNotes": [[3000, 1, 0]]},
            {"mustHitSection": true,  "sectionNotes": [[5000, 2, 0]]}]})"));
        match.songInfo = &chart;
        match.playerTurn->AddListener(
            Delegate<void()>::FromCallable(this, nullptr, [this] { turns.push_back(match.playerTurn->data); }));
    }
};

TEST_F(TimelineRigTest, GameStatesDriveTheTimelineAndSongTimeMovesIt) {
    TimelineRig rig = CreateTimelineRig(engine.GetSceneManager(), match);
    ASSERT_NE(rig.timeline, nullptr);
    ASSERT_NE(rig.beat, nullptr);

    // A stale node from an earlier match goes when the next chart is parsed.
    rig.timeline->Add<TimeNode>(0.0f, TimeNode::Callback{});
    match.gameState->SetState(GameState::SongEnd);
    match.gameState->SetState(GameState::ParseSongNote);
    EXPECT_TRUE(rig.timeline->listNotes.empty());
    ASSERT_TRUE(rig.beat->GenerateBPMEvents(*rig.timeline, {}));
    ASSERT_EQ(rig.timeline->listNotes.size(), 3u);

    // Built but not started: song time passes over nothing.
    match.SetSongTime(0.5f);
    EXPECT_TRUE(turns.empty());

    match.gameState->SetState(GameState::Start);
    EXPECT_TRUE(rig.timeline->isPlaying);
    match.SetSongTime(1.0f);
    EXPECT_EQ(turns, std::vector<PlayerType>{PlayerType::Player1});

    match.gameState->SetState(GameState::Pause);
    match.SetSongTime(3.5f);
    EXPECT_EQ(turns.size(), 1u);

    match.gameState->SetState(GameState::Resume);
    match.SetSongTime(6.0f);
    EXPECT_EQ(turns, (std::vector<PlayerType>{PlayerType::Player1, PlayerType::Player2, PlayerType::Player1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TimelineRigTest, DestroyedTimelineNoLongerListens) {
    TimelineRig rig = CreateTimelineRig(engine.GetSceneManager(), match);
    match.gameState->SetState(GameState::ParseSongNote);
    ASSERT_TRUE(rig.beat->GenerateBPMEvents(*rig.timeline, {}));
    match.gameState->SetState(GameState::Start);
    engine.GetSceneManager().DestroyImmediate(rig.timeline->GetSceneObject());
    match.SetSongTime(6.0f);
    match.gameState->SetState(GameState::ParseSongNote);
    EXPECT_TRUE(turns.empty());
}

}  // namespace
}  // namespace bopper

namespace bopper {
namespace {

// The song starts at 0, which the match already holds after its reset: no song-time change
// announces it, yet what is due at 0 (the first arrows, the first hit windows) fires at Start.
TEST_F(TimelineRigTest, NodesDueAtTheStartFireAtStartInTimeOrder) {
    TimelineRig rig = CreateTimelineRig(engine.GetSceneManager(), match);
    match.gameState->SetState(GameState::SongEnd);
    match.gameState->SetState(GameState::ParseSongNote);
    std::vector<float> fired;
    for (float t : {0.0f, -0.1f, 0.5f})
        rig.timeline->Add<TimeNode>(t, TimeNode::Callback::FromCallable(this, &fired, [&fired](TimeNode& n) {
            fired.push_back(n.triggerTime);
        }));
    match.ResetMatch(true);
    match.gameState->SetState(GameState::Start);
    EXPECT_EQ(fired, (std::vector<float>{-0.1f, 0.0f}));
}

}  // namespace
}  // namespace bopper
