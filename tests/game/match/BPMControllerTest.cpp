// The match tempo: the tempo-change nodes a chart builds, their announcements, and the tempo set at Ready.
#include "match/BPMController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "match/BeatController.h"
#include "match/TimeMachine.h"
#include "scenes/MatchAssets.h"
#include "variables/VEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bopper {
namespace {

struct Tempo : ::testing::Test {
    LogCapture log;
    Engine engine;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    SongInfoAsset chart;
    TimeMachine tm;
    BeatController beat;
    BPMController* bpm = nullptr;
    int announced = 0;

    void SetUp() override {
        SceneObject& object = engine.GetSceneManager().CreateObject("Tempo");
        object.SetActive(false);
        bpm = &object.AddComponent<BPMController>();
        bpm->match = &match;
        object.SetActive(true);
        beat.match = &match;
        match.songInfo = &chart;
        match.bpm->onChange = &store.GetOrCreate<ember::va2::VEvent>("BPMInfo.onChange");
        match.bpm->onChange->AddListener(Delegate<void()>::FromCallable(this, nullptr, [this] { ++announced; }));
    }

    std::vector<const BpmNoteTM*> Build(const char* json) {
        std::vector<const BpmNoteTM*> nodes;
        if (!chart.FromJson(json)) return nodes;
        std::vector<ITimeNodeHandler*> handlers{bpm};
        if (!beat.GenerateBPMEvents(tm, handlers)) return nodes;
        for (const auto& node : tm.listNotes)
            if (const auto* change = dynamic_cast<const BpmNoteTM*>(node.get())) nodes.push_back(change);
        return nodes;
    }
};

// 120 BPM: a step is 125 ms. Sections without notes, so the tempo nodes are the only nodes.
constexpr const char* kChanges = R"({"song": "t", "bpm": 120, "notes": [
    {"bpm": 120, "changeBPM": true, "lengthInSteps": 16},
    {"bpm": 180, "changeBPM": true, "lengthInSteps": 8},
    {"bpm": 180, "changeBPM": false, "lengthInSteps": 16},
    {"bpm": 120, "changeBPM": true, "lengthInSteps": 16},
    {"bpm": 150, "changeBPM": true, "lengthInSteps": 16},
    {"bpm": 200, "changeBPM": false, "lengthInSteps": 16}]})";

TEST_F(Tempo, OnlyAChangeToAnotherTempoThanTheFirstAddsANode) {
    const std::vector<const BpmNoteTM*> nodes = Build(kChanges);
    // Not the first section (the first tempo), not a section without the flag, not the return to 120.
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(tm.listNotes.size(), 2u);
    const struct {
        float trigger;
        int bpm;
        float position;
        int step;
        int lengthInSteps;  // steps since the start or the last node
    } expected[] = {
        {2.0f, 180, 2000.0f, 16, 16},
        {7.0f, 150, 7000.0f, 56, 40},  // 8 + 16 + 16: the return to 120 made no node, so no reset
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const BPMInfo& info = nodes[i]->info;
        EXPECT_EQ(nodes[i]->triggerTime, expected[i].trigger);
        EXPECT_EQ(info.BPM, expected[i].bpm);
        EXPECT_EQ(info.position, expected[i].position);
        EXPECT_EQ(info.step, expected[i].step);
        EXPECT_EQ(info.lengthInSteps, expected[i].lengthInSteps);
        EXPECT_EQ(info.Crochet, 60.0f / static_cast<float>(expected[i].bpm) * 1000.0f);
        EXPECT_EQ(info.stepCrochet, info.Crochet * 0.25f);
    }
}

TEST_F(Tempo, EachChangeIsAnnouncedAsANewRecord) {
    ASSERT_EQ(Build(kChanges).size(), 2u);
    const std::shared_ptr<BPMInfo> before = match.bpm->Value();
    before->BPM = 120;
    tm.Play();
    tm.UpdateTime(1.99f, true);
    EXPECT_EQ(announced, 0);
    tm.UpdateTime(2.0f, true);
    ASSERT_EQ(announced, 1);
    const std::shared_ptr<BPMInfo> first = match.bpm->Value();
    ASSERT_NE(first, before);
    EXPECT_EQ(first->BPM, 180);
    EXPECT_EQ(first->position, 2000.0f);
    EXPECT_EQ(before->BPM, 120) << "whoever holds the old record keeps it as it was";

    tm.UpdateTime(7.5f, true);
    ASSERT_EQ(announced, 2);
    EXPECT_EQ(match.bpm->Value()->BPM, 150);
    EXPECT_EQ(first->BPM, 180);
}

TEST_F(Tempo, ReadySetsTheChartsTempoInPlaceWithoutAnnouncingIt) {
    // The record the previous match's last change left behind.
    ASSERT_TRUE(chart.FromJson(R"({"song": "t", "bpm": 100, "notes": [{"bpm": 100}]})"));
    auto left = std::make_shared<BPMInfo>(180);
    left->position = 2000.0f;
    match.bpm->_value = left;

    match.gameState->SetState(GameState::Ready);
    EXPECT_EQ(match.bpm->Value(), left);
    EXPECT_EQ(left->BPM, 100);
    EXPECT_EQ(left->Crochet, 600.0f);
    EXPECT_EQ(left->stepCrochet, 150.0f);
    EXPECT_EQ(announced, 0);

    // Without a chart the record stays as it is, with a warning.
    match.gameState->SetState(GameState::Start);
    match.songInfo = nullptr;
    match.gameState->SetState(GameState::Ready);
    EXPECT_EQ(left->BPM, 100);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[BPMController] | OnGameReady"));
}

}  // namespace
}  // namespace bopper
