// The match scene with the generated art loaded (the atlases tools/artgen draws at build time):
// every object that shows a picture has one, nothing asks for a picture the art lacks, and a
// drawn frame puts the stage behind the characters, the targets over the stage and the arrows
// over the targets, each arrow pointing along its lane.
#include "MatchWorld.h"
#include "scenes/SpriteContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/CountDownController.h"
#include "match/FlyingArrow.h"
#include "match/GameController.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "scenes/MatchAssets.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"
#include "stage/CharController.h"
#include "stage/DeadAnimation.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "stage/HealthUpdate.h"
#include "stage/TapZoneHighLight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr int kFps = 60;

// One match of "moonlit" (the crooner, on the rooftop) with the built-in and generated content.
struct ArtRun : test::MatchWorld {
    ArtRun() : MatchWorld({.folder = "sprite-content", .fps = kFps, .generatedContent = true}, {"moonlit"}) {
        DevTool::OverrideAutoPlayForThisRun(true);
        // A note of every lane on both sides, long notes among them, early in the song.
        ImportChart("moonlit", R"({"song": "moonlit", "bpm": 120, "notes": [
            {"mustHitSection": true, "sectionNotes": [[1500, 0, 0], [1700, 1, 600], [1900, 2, 0], [2100, 3, 400]]},
            {"mustHitSection": false, "sectionNotes": [[1500, 0, 0], [1700, 1, 600], [1900, 2, 0], [2100, 3, 0]]}]})",
                    4.0);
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
    // Every component of the kind, the pooled ones waiting too.
    template <class T>
    std::vector<T*> All() {
        return MatchWorld::All<T>(true);
    }
};

std::string NameOf(const Sprite* sprite) { return sprite ? sprite->Name() : std::string("(none)"); }

TEST(SpriteContent, TheMatchShowsTheGeneratedArtAndLacksNoPicture) {
    ArtRun run;
    ASSERT_TRUE(SpriteAtlas::HasArt(run.store)) << "the art target draws Art/index before the tests run";
    ASSERT_TRUE(run.RunUntilSongTime(1.2f));

    // The rooftop's three layers.
    std::vector<std::string> stage;
    for (SpriteRenderer* r : run.All<SpriteRenderer>())
        if (r->sprite && r->sprite->Name().rfind("Stage/", 0) == 0) stage.push_back(r->sprite->Name());
    EXPECT_EQ(stage, (std::vector<std::string>{"Stage/Rooftop/Back", "Stage/Rooftop/Floor", "Stage/Rooftop/Front"}));

    // The hero, the crooner and the companion, each showing a frame of its own state.
    const std::vector<CharController*> characters = run.All<CharController>();
    ASSERT_EQ(characters.size(), 3u);
    for (CharController* c : characters) {
        ASSERT_NE(c->animator, nullptr);
        const Sprite* frame = c->animator->CurrentFrame();
        ASSERT_NE(frame, nullptr) << c->GetSceneObject().Name();
        EXPECT_EQ(frame->Name().rfind(std::string(c->animator->CurrentStateName()) + "_", 0), 0u) << NameOf(frame);
        EXPECT_NE(c->iconFun(), nullptr);
        EXPECT_NE(c->iconSad(), nullptr);
    }

    // Lane targets, pressed looks, hit-zone glows, confirm bursts; every arrow's head and tail.
    int targets = 0;
    for (SpriteRenderer* r : run.All<SpriteRenderer>()) {
        const std::string name = NameOf(r->sprite);
        if (name.rfind("Lane/Target/", 0) == 0) ++targets;
    }
    EXPECT_EQ(targets, 8);
    for (FlyingArrowConfirmAnim* confirm : run.All<FlyingArrowConfirmAnim>()) EXPECT_EQ(confirm->_sprites.size(), 4u);
    for (TapZoneHighLight* zone : run.All<TapZoneHighLight>()) {
        ASSERT_NE(zone->_spriteRenderer, nullptr);
        EXPECT_EQ(NameOf(zone->_spriteRenderer->sprite), "Lane/HitZone");
    }
    const std::vector<FlyingArrow*> arrows = run.All<FlyingArrow>();
    ASSERT_FALSE(arrows.empty());
    for (FlyingArrow* arrow : arrows) {
        const SceneObject& o = arrow->GetSceneObject();
        const SpriteRenderer* head = o.FindChild("Head")->GetComponent<SpriteRenderer>();
        EXPECT_EQ(NameOf(head->sprite).rfind("Arrow/Head/", 0), 0u) << o.Name();
        EXPECT_EQ(NameOf(arrow->_longBarRenderer->sprite).rfind("Arrow/Tail/", 0), 0u) << o.Name();
        EXPECT_EQ(NameOf(arrow->_tailEndRenderer->sprite).rfind("Arrow/TailEnd/", 0), 0u) << o.Name();
    }

    // The screen: health bar icons, countdown steps, the defeat screen's frames.
    HealthUpdate* health = GameController::Instance->health;
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(NameOf(health->_iconPlayer1Fun->sprite), "Icon/Hero/Fun");
    EXPECT_EQ(NameOf(health->_iconPlayer2Sad->sprite), "Icon/Crooner/Sad");
    EXPECT_EQ(NameOf(health->progressImage->sprite), "Health/Fill");
    const std::vector<CountDownController*> countdown = run.All<CountDownController>();
    ASSERT_EQ(countdown.size(), 1u);
    ASSERT_EQ(countdown[0]->steps.size(), 4u);
    for (const auto& step : countdown[0]->steps) EXPECT_NE(step.sprite, nullptr) << step.event;
    ASSERT_NE(GameController::Instance->deadScreen, nullptr);
    EXPECT_EQ(GameController::Instance->deadScreen->GetComponent<DeadAnimation>()->listAnimate.size(), 4u);

    EXPECT_EQ(run.log.Count(LogLevel::Error), 0);
    for (const auto& line : run.log.Lines())
        if (line.level == LogLevel::Error) ADD_FAILURE() << line.message;
}

// The draw command index of the first command from a renderer whose sprite has this name.
int IndexOfSprite(const RenderList& list, std::string_view prefix, const DrawCommand** found = nullptr) {
    const auto& commands = list.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind == DrawCommand::Kind::Sprite && commands[i].sprite &&
            commands[i].sprite->Name().rfind(prefix, 0) == 0) {
            if (found) *found = &commands[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(SpriteContent, AFrameDrawsStageThenCharactersThenTargetsThenArrowsPointingAlongTheirLanes) {
    ArtRun run;
    ASSERT_TRUE(run.RunUntilSongTime(1.0f));
    RenderList list;
    list.Build(run.engine, 1920, 1080);

    const int back = IndexOfSprite(list, "Stage/Rooftop/Back");
    const int character = IndexOfSprite(list, "Crooner_");
    const int front = IndexOfSprite(list, "Stage/Rooftop/Front");
    const int target = IndexOfSprite(list, "Lane/Target/");
    const DrawCommand* left = nullptr;
    const int head = IndexOfSprite(list, "Arrow/Head/Left", &left);
    ASSERT_GE(back, 0);
    ASSERT_GE(character, 0);
    ASSERT_GE(target, 0);
    ASSERT_GE(head, 0) << "a left arrow is on its way";
    EXPECT_LT(back, character);
    EXPECT_LT(character, front);
    EXPECT_LT(front, target);
    EXPECT_LT(target, head);
    // The head is drawn pointing up; its template turns it to the left: the picture's upward side
    // (lower-left corner to upper-left corner) runs towards the left of the screen.
    const Vector2 up{left->corners[3].x - left->corners[0].x, left->corners[3].y - left->corners[0].y};
    EXPECT_LT(up.x, 0.0f);
    EXPECT_NEAR(up.y, 0.0f, 0.01f * std::abs(up.x));
}

}  // namespace
}  // namespace bopper
