// The play options in a whole match scene on the headless platform: the stored options as the
// scene reads them — the arrows' direction and the hit line with downscroll, the display by the
// targets replacing the judgement over the singers, the hit-error bar, the health bar swapping
// ends — and ghost tapping leaving the voice and score alone, against a match at the defaults.
#include "MatchWorld.h"
#include "../corelib/AllocationCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/CameraFlyingArrow.h"
#include "match/FlyingArrowController.h"
#include "match/KeyInputAsset.h"
#include "match/PlayerOptions.h"
#include "stage/AudioController.h"
#include "stage/HitErrorBar.h"
#include "stage/JudgementNearTargets.h"

#include <gtest/gtest.h>

#include <functional>

namespace bopper {
namespace {

constexpr int kFps = 64;

struct OptionsRun : test::MatchWorld {
    explicit OptionsRun(bool everyOption) : MatchWorld({.folder = "play-options-match", .fps = kFps}, {"options"}) {
        if (everyOption) {
            for (std::string_view key : {PlayerOptions::kDownscroll, PlayerOptions::kGhostTapping,
                                         PlayerOptions::kJudgementNearTargets, PlayerOptions::kOffsetMs,
                                         PlayerOptions::kHitErrorBar})
                settings->SetInt(key, 1);
        }
        ImportChart("options", R"({"song": "options", "bpm": 120, "notes": [
            {"mustHitSection": true, "sectionNotes": [[2000, 0, 0], [2500, 1, 0]]}]})", 4.0);
        Start();
    }
    bool RunUntilSongTime(float t) {
        for (int i = 0; i < 30 * kFps; ++i) {
            const GameState s = match.gameState->Current();
            if ((s == GameState::Start || s == GameState::Resume) && match.songTime() >= t) return true;
            engine.StepFrame();
        }
        return false;
    }
    SceneObject* Find(const std::string& path) {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    void Tap(int lane) {
        match.keyInputs[lane]->OnKeyDown();
        match.keyInputs[lane]->OnKeyUp();
    }
    float Voice() { return engine.GetSceneManager().FindObjectOfType<AudioController>()->voice->volume; }
};

TEST(PlayOptionsMatch, TheSceneBuildsWhatTheStoredOptionsAskFor) {
    for (bool everyOption : {false, true}) {
        SCOPED_TRACE(everyOption);
        OptionsRun run(everyOption);
        ASSERT_TRUE(run.RunUntilSongTime(0.5f));
        EXPECT_EQ(run.match.options.downscroll, everyOption);
        auto* arrows = run.engine.GetSceneManager().FindObjectOfType<FlyingArrowController>();
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->_flyingDirection, everyOption ? FlyingDirection::TopDown : FlyingDirection::BottomUp);
        const MatchLayout& lanes = run.engine.GetSceneManager().FindObjectOfType<CameraFlyingArrow>()->Layout();
        EXPECT_EQ(lanes.hitLineY < lanes.gameArea.y + lanes.gameArea.height * 0.5f, everyOption);
        // The health bar keeps to the end away from the targets, the pause button to the other.
        ASSERT_NE(run.Find("HudColumn/HealthBar"), nullptr);
        EXPECT_EQ(run.Find("HudColumn/HealthBar")->GetComponent<RectTransform>()->anchorMin.y > 0.5f, everyOption);
        EXPECT_EQ(run.Find("HudColumn/PauseButton")->GetComponent<RectTransform>()->anchorMin.y < 0.5f, everyOption);
        // The judgement by the targets instead of over the singers.
        EXPECT_EQ(run.Find("HudColumn/Accuracy")->IsActiveSelf(), !everyOption);
        EXPECT_EQ(run.Find("TargetJudgement") != nullptr, everyOption);
        EXPECT_EQ(run.Find("HitErrorBar") != nullptr, everyOption);

        // A press with nothing to hit: a miss, or nothing at all with ghost tapping.
        run.Tap(0);
        EXPECT_EQ(run.match.score(), everyOption ? 0 : -10);
        EXPECT_FLOAT_EQ(run.match.health(), everyOption ? 1.0f : 0.96f);
        ASSERT_TRUE(run.RunUntilSongTime(2.0f));
        run.Tap(0);
        run.engine.StepFrame();
        if (!everyOption) continue;
        EXPECT_EQ(run.Voice(), 1.0f) << "the free press muted no voice";
        auto* near = run.Find("TargetJudgement")->GetComponent<JudgementNearTargets>();
        EXPECT_EQ(near->JudgementLabel()->text, "Sick!!");
        EXPECT_EQ(near->ComboLabel()->text, "1") << "the free press broke no combo";
        EXPECT_NE(near->OffsetLabel()->text.find(" ms"), std::string::npos);
        auto* bar = run.Find("HitErrorBar")->GetComponent<HitErrorBar>();
        EXPECT_EQ(bar->Count(), 1);

        // A hit shown by both, and the frames after it, make nothing on the heap once the ring is
        // full (the drawing of the changed labels aside, which is the renderer's).
        NoteInputAccuracyEvent& judgement = *run.match.noteInputAccuracy;
        const SectionNote* hit = judgement.note;
        auto showHit = [&](int i) {
            judgement.key = i % 4;
            judgement.note = hit;
            judgement.offset = 0.01f * static_cast<float>(i % 15) - 0.07f;
            judgement.data = i % 3 == 0 ? InputResult::Good : InputResult::Sick;
            near->OnNoteAccuracy();
            bar->OnNoteAccuracy();
        };
        for (int i = 0; i < HitErrorBar::kCapacity; ++i) showHit(i);
        com::vellum::testing::StartCountingAllocations();
        for (int i = 0; i < 3 * HitErrorBar::kCapacity; ++i) showHit(i);
        EXPECT_EQ(com::vellum::testing::StopCountingAllocations(), 0u);
        EXPECT_EQ(bar->Count(), HitErrorBar::kCapacity);
    }
}

}  // namespace
}  // namespace bopper
