// The display by the player's targets: the judgement with its combo and early/late offset, the
// hit-error bar's ring of the last presses, and their place beside the targets with downscroll.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/InputKeyInfo.h"
#include "scenes/MatchAssets.h"
#include "stage/HitErrorBar.h"
#include "stage/JudgementNearTargets.h"
#include "stage/TargetsHudLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

struct TargetsHud : ::testing::Test {
    LogCapture log;
    AssetStore store;
    Engine engine;
    MatchDataAsset& match = CreateMatchAssets(store);
    SectionNote note;  // any note: a hit names the note it hit
    SceneObject& root = engine.GetSceneManager().CreateObject("Canvas");

    template <class T>
    T& Make(const char* name) {
        SceneObject& object = root.CreateChild(name);
        object.SetActive(false);
        object.AddComponent<RectTransform>().sizeDelta = {1280.0f, 440.0f};
        T& component = object.AddComponent<T>();
        component.match = &match;
        return component;
    }
    void Hit(int lane, InputResult result, float offset) {
        const bool hit = result >= InputResult::Shit && result <= InputResult::Sick;
        match.noteInputAccuracy->Publish(lane, hit ? &note : nullptr, result, hit ? offset : 0.0f);
    }
};

TEST_F(TargetsHud, TheJudgementShowsItsWordTheComboAndTheOffsetInMs) {
    JudgementNearTargets& near = Make<JudgementNearTargets>("Near");
    near.showOffset = true;
    near.GetSceneObject().SetActive(true);
    engine.StepFrame();  // subscribes when it starts
    struct Case {
        int lane;
        InputResult result;
        float offset;
        const char* word;
        const char* combo;
        const char* ms;
    };
    for (const Case& c : {
             Case{1, InputResult::Sick, 0.012f, "Sick!!", "1", "Late 12 ms"},
             Case{0, InputResult::Good, -0.0234f, "Good!", "2", "Early 23 ms"},
             Case{2, InputResult::Hold, 0.0f, "Good!", "2", "Early 23 ms"},  // hold checks leave it
             Case{5, InputResult::Sick, 0.0f, "Good!", "2", "Early 23 ms"},  // so do the opponent's
             Case{3, InputResult::Shit, 0.0004f, "Shit", "3", "0 ms"},
             Case{3, InputResult::Miss, 0.0f, "Miss", "", ""},  // a press with nothing to hit
             Case{2, InputResult::Bad, 0.14f, "Bad", "1", "Late 140 ms"},
             Case{2, InputResult::None, 0.0f, "Miss", "", ""},  // a note let pass
         }) {
        SCOPED_TRACE(std::string(InputResultName(c.result)) + " on lane " + std::to_string(c.lane));
        Hit(c.lane, c.result, c.offset);
        EXPECT_EQ(near.JudgementLabel()->text, c.word);
        EXPECT_EQ(near.ComboLabel()->text, c.combo);
        EXPECT_EQ(near.OffsetLabel()->text, c.ms);
    }
    // It shows a while, then fades out.
    Hit(0, InputResult::Sick, 0.0f);
    EXPECT_FLOAT_EQ(near.JudgementLabel()->color.a, 1.0f);
    engine.RunFrames(static_cast<int>((JudgementNearTargets::kHoldSeconds - 0.05) * 60.0));
    EXPECT_FLOAT_EQ(near.JudgementLabel()->color.a, 1.0f);
    engine.RunFrames(static_cast<int>((JudgementNearTargets::kFadeSeconds + 0.1) * 60.0));
    EXPECT_FLOAT_EQ(near.JudgementLabel()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(near.ComboLabel()->color.a, 0.0f);
}

TEST_F(TargetsHud, WithoutTheOffsetSwitchOnlyTheWordAndComboShow) {
    JudgementNearTargets& near = Make<JudgementNearTargets>("Near");
    near.GetSceneObject().SetActive(true);
    engine.StepFrame();
    Hit(1, InputResult::Good, -0.05f);
    EXPECT_EQ(near.JudgementLabel()->text, "Good!");
    EXPECT_EQ(near.ComboLabel()->text, "1");
    EXPECT_EQ(near.OffsetLabel()->text, "");
}

TEST_F(TargetsHud, TheHitErrorBarKeepsTheLastTwentyHitsInARing) {
    HitErrorBar& bar = Make<HitErrorBar>("Bar");
    bar.GetSceneObject().SetActive(true);
    engine.StepFrame();
    // What is no hit of the player's adds nothing.
    Hit(1, InputResult::Miss, 0.0f);
    Hit(1, InputResult::None, 0.0f);
    Hit(1, InputResult::Hold, 0.0f);
    Hit(6, InputResult::Sick, 0.01f);
    EXPECT_EQ(bar.Count(), 0);

    auto offsetOf = [](int press) { return -0.15f + 0.01f * static_cast<float>(press); };  // early to late
    for (int press = 0; press < 25; ++press) Hit(press % 4, InputKeyInfo::Grade(offsetOf(press)), offsetOf(press));
    engine.StepFrame();
    ASSERT_EQ(bar.Count(), HitErrorBar::kCapacity);
    int shown = 0;
    for (const SceneObject* child : bar.GetSceneObject().Children())
        shown += child->Name().rfind("Tick", 0) == 0 && child->IsActiveSelf();
    EXPECT_EQ(shown, HitErrorBar::kCapacity);
    for (int age = 0; age < HitErrorBar::kCapacity; ++age) {
        SCOPED_TRACE(age);
        const float offset = offsetOf(24 - age);  // the five oldest gave way
        EXPECT_FLOAT_EQ(bar.OffsetAt(age), offset);
        const auto* rect = bar.TickAt(age)->GetSceneObject().GetComponent<RectTransform>();
        EXPECT_NEAR((rect->anchorMin.x + rect->anchorMax.x) * 0.5f, HitErrorBar::Across(offset), 1e-6f);
    }
    // Early on the left, late on the right, the whole window across.
    EXPECT_FLOAT_EQ(HitErrorBar::Across(-kInputSafeZone), 0.0f);
    EXPECT_FLOAT_EQ(HitErrorBar::Across(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(HitErrorBar::Across(kInputSafeZone), 1.0f);
    // The newest tick is the brightest; each fades with its age.
    EXPECT_GT(bar.TickAt(0)->color.a, bar.TickAt(1)->color.a);
    engine.RunFrames(static_cast<int>(HitErrorBar::kFadeSeconds * 60.0) + 2);
    for (int age = 0; age < HitErrorBar::kCapacity; ++age) EXPECT_FLOAT_EQ(bar.TickAt(age)->color.a, 0.0f);
}

TEST_F(TargetsHud, ThePiecesStandByThePlayersTargetsOnTheArrowsSide) {
    auto& canvas = root.AddComponent<Canvas>();
    canvas.screenSize = {1280.0f, 720.0f};
    for (bool downscroll : {false, true}) {
        SCOPED_TRACE(downscroll);
        SceneObject& piece = root.CreateChild("Piece");
        auto& rect = piece.AddComponent<RectTransform>();
        SceneObject& holder = root.CreateChild("Layout");
        holder.SetActive(false);
        auto& layout = holder.AddComponent<TargetsHudLayout>();
        layout.canvas = &canvas;
        layout.downscroll = downscroll;
        layout.pieces.push_back({&rect, 2.0f, {10.0f, 0.5f}});
        holder.SetActive(true);
        engine.StepFrame();
        const MatchLayout& lanes = layout.Layout();
        const Rect drawn = rect.CanvasRect();
        const float scale = canvas.ScaleFactor();
        EXPECT_NEAR((drawn.x + drawn.width * 0.5f) * scale, lanes.playerLanes.x + lanes.playerLanes.width * 0.5f, 0.5f);
        EXPECT_NEAR((drawn.y + drawn.height * 0.5f) * scale, lanes.hitLineY + (downscroll ? 2.0f : -2.0f) * lanes.unit, 0.5f);
        EXPECT_NEAR(drawn.width * scale, 10.0f * lanes.unit, 0.5f);
        EXPECT_EQ(lanes.hitLineY < lanes.gameArea.y + lanes.gameArea.height * 0.5f, downscroll);
        engine.GetSceneManager().Destroy(piece);
        engine.GetSceneManager().Destroy(holder);
        engine.StepFrame();
    }
}

}  // namespace
}  // namespace bopper
