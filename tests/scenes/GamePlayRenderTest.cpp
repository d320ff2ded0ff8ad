// The match as a person sees it: the "GamePlay" scene drawn offscreen at a few song times, checked
// through the render list and chosen pixels — arrows in their lanes closing on the hit line at
// the scroll speed, the health bar's fill and the score's text following the match, and the
// singers' poses following their notes.
#include "MatchWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Animator.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/FlyingArrow.h"
#include "match/GameController.h"
#include "match/GenerateBeatInfo.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"
#include "stage/CharController.h"
#include "stage/HealthUpdate.h"
#include "variables/NumberAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr int kFps = 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};

// A short match on the rooftop: the opponent sings one note per lane, then the player gets the same.
struct DrawnMatch : test::MatchWorld {
    OffscreenTarget target{kWidth, kHeight};
    // Drawn only when a test looks (a software-drawn frame at this size costs milliseconds).
    SdlRenderBackend backend{target.Renderer(), resources};
    RenderList list;

    explicit DrawnMatch(bool autoplay)
        : MatchWorld({.folder = "gameplay-render", .fps = kFps, .generatedContent = true}, {"moonlit"}) {
        DevTool::OverrideAutoPlayForThisRun(autoplay);
        ImportChart("moonlit", R"({"song": "moonlit", "bpm": 120, "notes": [
            {"mustHitSection": false, "sectionNotes": [[1000, 0, 0], [1250, 1, 0], [1500, 2, 0], [1750, 3, 0]]},
            {"mustHitSection": true, "sectionNotes": [[3000, 0, 0], [3250, 1, 0], [3500, 2, 0], [3750, 3, 0]]}]})",
                    6.0);
        Start();
    }

    // Frames until the song clock has reached `t`; that frame is drawn.
    bool RunUntilSongTime(float t) {
        for (int i = 0; i < 30 * kFps; ++i) {
            const GameState s = match.gameState->Current();
            if ((s == GameState::Start || s == GameState::Resume) && match.songTime() >= t) {
                Draw();
                return true;
            }
            engine.StepFrame();
        }
        return false;
    }
    void Draw() {
        list.Build(engine, kWidth, kHeight);
        backend.Draw(list);
    }
    const RenderList& Drawn() const { return list; }

    // The drawn lane target of a player (or opponent) lane.
    const DrawCommand* Target(bool player, int lane) {
        const std::string name = std::string(player ? "Player" : "Opponent") + kLaneNames[lane];
        for (const DrawCommand& c : Drawn().Commands())
            if (c.sprite && c.source && c.source->GetSceneObject().Name() == name &&
                c.sprite->Name().rfind("Lane/Target/", 0) == 0)
                return &c;
        return nullptr;
    }
    // The drawn heads of the arrows on their way, by key (0 to 3 the player's, 4 to 7 the opponent's).
    std::map<int, Vector2> Heads() {
        std::map<int, Vector2> heads;
        for (FlyingArrow* arrow : All<FlyingArrow>()) {
            const SceneObject* head = arrow->GetSceneObject().FindChild("Head");
            const SpriteRenderer* renderer = head ? head->GetComponent<SpriteRenderer>() : nullptr;
            const DrawCommand* drawn = renderer ? Drawn().Find(*renderer) : nullptr;
            if (drawn && arrow->noteInfo()) heads[arrow->Key()] = drawn->Center();
        }
        return heads;
    }
};

TEST(GamePlayRender, ArrowsCloseOnTheirLanesTargetsAtTheScrollSpeed) {
    DrawnMatch run(false);
    // The lanes are in the world: they move on screen as the camera glides, so each frame's
    // arrows are measured against that frame's targets.
    auto targets = [&] {
        std::map<int, Vector2> at;
        for (int lane = 0; lane < 4; ++lane)
            if (const DrawCommand* target = run.Target(true, lane)) at[lane] = target->Center();
        return at;
    };
    ASSERT_TRUE(run.RunUntilSongTime(2.0f));
    const float t1 = run.match.songTime();
    const std::map<int, Vector2> early = run.Heads(), earlyLines = targets();
    ASSERT_TRUE(run.RunUntilSongTime(2.5f));
    const float t2 = run.match.songTime();
    const std::map<int, Vector2> later = run.Heads(), lines = targets();

    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(kLaneNames[lane]);
        ASSERT_TRUE(earlyLines.count(lane) && lines.count(lane)) << "the lane's target is drawn";
        ASSERT_TRUE(early.count(lane) && later.count(lane)) << "the player's arrow is on screen";
        // In its own lane's column...
        EXPECT_NEAR(early.at(lane).x, earlyLines.at(lane).x, 1.0f);
        EXPECT_NEAR(later.at(lane).x, lines.at(lane).x, 1.0f);
        // ...on one side of the hit line, its distance shrinking in step with the song.
        const float strum = 3.0f + 0.25f * static_cast<float>(lane);
        const float d1 = early.at(lane).y - earlyLines.at(lane).y, d2 = later.at(lane).y - lines.at(lane).y;
        EXPECT_GT(d1 * d2, 0.0f);
        EXPECT_NEAR(d2 / d1, (strum - t2) / (strum - t1), 0.02f);
    }
    // A later note is farther from the line, and every lane keeps to its own column.
    EXPECT_GT(std::abs(later.at(3).y - lines.at(3).y), std::abs(later.at(0).y - lines.at(0).y));
    EXPECT_LT(later.at(0).x, later.at(1).x);
    EXPECT_LT(later.at(1).x, later.at(2).x);
    EXPECT_LT(later.at(2).x, later.at(3).x);
}

TEST(GamePlayRender, TheHealthBarsFillAndTheScoreTextFollowTheMatch) {
    DrawnMatch run(false);
    ASSERT_TRUE(run.RunUntilSongTime(0.2f));
    HealthUpdate* health = GameController::Instance->health;
    ASSERT_NE(health, nullptr);
    Image& fill = *health->progressImage;
    const RectTransform& bar = *fill.GetSceneObject().GetComponent<RectTransform>();
    auto fillShare = [&] {
        const DrawCommand* drawn = run.Drawn().Find(fill);
        return drawn ? drawn->Bounds().width / (bar.Size().x * kHeight / 1080.0f) : -1.0f;
    };
    // Health 1 of 2: half the bar; health 1.5: the player's side (from the right) at 70%.
    EXPECT_NEAR(fillShare(), 0.5f, 0.01f);
    run.store.Find<ember::va2::FloatAsset>("MatchData.health")->SetValue(1.5f);
    run.store.Find<ember::va2::IntAsset>("MatchData.score")->SetValue(1234);
    run.engine.StepFrame();
    run.Draw();
    EXPECT_NEAR(fillShare(), 0.7f, 0.01f);
    const DrawCommand* drawn = run.Drawn().Find(fill);
    ASSERT_NE(drawn, nullptr);
    const Rect shown = drawn->Bounds();
    const float barRight = (bar.CanvasRect().x + bar.CanvasRect().width) * kHeight / 1080.0f;
    EXPECT_NEAR(shown.x + shown.width, barRight, 1.0f);  // the player's colour grows from the right
    // The fill's colour is what the pixels show in the middle of it: the player's green.
    const auto pixel = run.target.PixelAt(static_cast<int>(shown.x + shown.width * 0.5f),
                                          static_cast<int>(shown.y + shown.height * 0.5f));
    EXPECT_GT(pixel.g, pixel.r);

    bool scoreShown = false;
    for (const DrawCommand& c : run.Drawn().Commands())
        scoreShown |= c.kind == DrawCommand::Kind::Text && c.text == "1234";
    EXPECT_TRUE(scoreShown);
}

TEST(GamePlayRender, TheSingersPosesFollowTheirNotes) {
    DrawnMatch run(true);
    // What a singer shows: the drawn frame, and the state its animator plays.
    struct Pose {
        std::string frame;
        std::string state;
    };
    auto poseOf = [&](const char* singer) -> Pose {
        for (CharController* c : run.All<CharController>()) {
            if (c->GetSceneObject().Name().rfind(singer, 0) != 0) continue;
            const auto* renderer = c->GetSceneObject().GetComponent<SpriteRenderer>();
            const DrawCommand* drawn = renderer ? run.Drawn().Find(*renderer) : nullptr;
            return {drawn && drawn->sprite ? drawn->sprite->Name() : "(not drawn)",
                    c->animator ? std::string(c->animator->CurrentStateName()) : ""};
        }
        return {"(no singer)", ""};
    };
    ASSERT_TRUE(run.RunUntilSongTime(0.5f));
    EXPECT_NE(poseOf("Crooner").frame.find("Idle"), std::string::npos) << poseOf("Crooner").frame;
    // Just after each of the opponent's notes: a singing pose of its own for each lane, drawn
    // from the state the singer plays.
    std::vector<std::string> poses;
    for (int lane = 0; lane < 4; ++lane) {
        ASSERT_TRUE(run.RunUntilSongTime(1.05f + 0.25f * static_cast<float>(lane)));
        const Pose pose = poseOf("Crooner");
        EXPECT_NE(pose.state.find("Sing"), std::string::npos) << kLaneNames[lane] << ": " << pose.state;
        EXPECT_EQ(pose.frame.rfind(pose.state + "_", 0), 0u) << pose.frame << " is not a frame of " << pose.state;
        for (const std::string& earlier : poses) EXPECT_NE(pose.frame, earlier) << kLaneNames[lane];
        poses.push_back(pose.frame);
    }
    // The player's turn, played automatically: the hero sings too.
    ASSERT_TRUE(run.RunUntilSongTime(3.05f));
    EXPECT_NE(poseOf("Hero").frame.find("Sing"), std::string::npos) << poseOf("Hero").frame;
}

}  // namespace
}  // namespace bopper
