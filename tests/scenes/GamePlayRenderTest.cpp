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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/FlyingArrow.h"
#include "match/GameController.h"
#include "match/GenerateBeatInfo.h"
#include "match/MatchLayout.h"
#include "stage/CameraController.h"
#include "stage/Theme.h"
#include "engine/render/Camera.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"
#include "stage/CharController.h"
#include "stage/HealthUpdate.h"
#include "variables/NumberAssets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr int kFps = 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};

// A short match (on the rooftop unless another song is named): the opponent sings one note per
// lane, then the player gets the same.
struct DrawnMatch : test::MatchWorld {
    int width, height;
    OffscreenTarget target;
    // Drawn only when a test looks (a software-drawn frame at this size costs milliseconds).
    SdlRenderBackend backend{target.Renderer(), resources};
    RenderList list;

    explicit DrawnMatch(bool autoplay, int w = kWidth, int h = kHeight, const std::string& song = "moonlit")
        : MatchWorld({.folder = "gameplay-render", .fps = kFps, .generatedContent = true}, {song}),
          width(w), height(h), target(w, h) {
        DevTool::OverrideAutoPlayForThisRun(autoplay);
        ImportChart(song, R"({"song": "moonlit", "bpm": 120, "notes": [
            {"mustHitSection": false, "sectionNotes": [[1000, 0, 0], [1250, 1, 0], [1500, 2, 0], [1750, 3, 0]]},
            {"mustHitSection": true, "sectionNotes": [[3000, 0, 0], [3250, 1, 0], [3500, 2, 0], [3750, 3, 0]]}]})",
                    6.0);
        Start();
        // The first drawn frame tells the cameras and the canvas the screen's size; the layout
        // follows it in the next frame.
        Draw();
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
        list.Build(engine, width, height);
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

// ---- the layout on screens of every shape ----

// `inner` lies inside `outer` (pixels, a half-pixel of rounding allowed).
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}
bool SharesColumns(const Rect& a, const Rect& b) { return a.x < b.x + b.width && b.x < a.x + a.width; }
float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}
std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// The game area of a screen as the draw commands count (y down from the top).
Rect GameAreaOnScreen(int width, int height) {
    const Rect up = MatchLayout::Compute({static_cast<float>(width), static_cast<float>(height)}).gameArea;
    return {up.x, static_cast<float>(height) - up.y - up.height, up.width, up.height};
}

// The drawn rectangles of the display's pieces that must keep clear of the lanes, by name.
std::vector<std::pair<std::string, Rect>> HudPieces(DrawnMatch& run) {
    std::vector<std::pair<std::string, Rect>> pieces;
    for (const DrawCommand& c : run.Drawn().Commands()) {
        if (!c.source) continue;
        const SceneObject& object = c.source->GetSceneObject();
        const std::string& name = object.Name();
        const SceneObject* parent = object.Parent();
        const bool icon = parent && parent->Name().rfind("IconPlayer", 0) == 0;
        if (name == "HealthBarBack" || name == "HealthBar" || name == "PauseButton" || icon ||
            (name == "Score" && c.kind == DrawCommand::Kind::Text))
            pieces.emplace_back(name, c.Bounds());
    }
    return pieces;
}

struct ScreenShape {
    int width, height;
};

class LaneLayoutOnScreen : public ::testing::TestWithParam<ScreenShape> {};

// On every shape from 9:16 to 21:9 and beyond: every lane target inside the game area (itself
// inside the screen, of a shape in the range), the two singers' lanes in columns of their own,
// and the health bar, its icons, the score and the pause button inside the game area and out of
// every lane's column.
TEST_P(LaneLayoutOnScreen, LanesAndDisplayStayInTheGameAreaAndClearOfEachOther) {
    const ScreenShape shape = GetParam();
    DrawnMatch run(false, shape.width, shape.height);
    ASSERT_TRUE(run.RunUntilSongTime(1.2f));
    const Rect area = GameAreaOnScreen(shape.width, shape.height);
    ASSERT_TRUE(Inside(area, {0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height)}));
    const float aspect = area.width / area.height;
    EXPECT_GE(aspect, MatchLayout::kMinAspect - 1e-3f);
    EXPECT_LE(aspect, MatchLayout::kMaxAspect + 1e-3f);

    std::array<std::vector<Rect>, 2> lanes;  // the player's, the opponent's
    for (int side = 0; side < 2; ++side) {
        for (int lane = 0; lane < 4; ++lane) {
            const DrawCommand* target = run.Target(side == 0, lane);
            ASSERT_NE(target, nullptr) << (side == 0 ? "Player" : "Opponent") << kLaneNames[lane];
            const Rect drawn = target->Bounds();
            EXPECT_TRUE(Inside(drawn, area)) << (side == 0 ? "Player" : "Opponent") << kLaneNames[lane] << " at "
                                             << Describe(drawn) << " leaves the game area " << Describe(area);
            lanes[side].push_back(drawn);
        }
    }
    for (const Rect& player : lanes[0])
        for (const Rect& opponent : lanes[1])
            EXPECT_FALSE(SharesColumns(player, opponent)) << Describe(player) << " and " << Describe(opponent);
    // The opponent's lanes on the left, the player's on the right, each in lane order.
    for (int side = 0; side < 2; ++side)
        for (int lane = 1; lane < 4; ++lane) EXPECT_LT(lanes[side][lane - 1].x, lanes[side][lane].x);

    const auto pieces = HudPieces(run);
    EXPECT_GE(pieces.size(), 5u) << "the bar, its back, two icons, the score and the pause button are drawn";
    for (const auto& [name, drawn] : pieces) {
        EXPECT_TRUE(Inside(drawn, area)) << name << " at " << Describe(drawn) << " leaves the game area "
                                         << Describe(area);
        for (const auto& side : lanes)
            for (const Rect& lane : side)
                EXPECT_FALSE(SharesColumns(drawn, lane)) << name << " at " << Describe(drawn)
                                                         << " stands in the column of the lane at " << Describe(lane);
    }
}

// The pause screen's dim and the defeat backdrop cover the whole screen at every shape.
TEST_P(LaneLayoutOnScreen, ThePauseAndDefeatScreensCoverTheWholeScreen) {
    const ScreenShape shape = GetParam();
    DrawnMatch run(false, shape.width, shape.height);
    ASSERT_TRUE(run.RunUntilSongTime(0.2f));
    for (RectTransform* rect : run.All<RectTransform>(true)) {
        const std::string& name = rect->GetSceneObject().Name();
        if (name != "PauseScreen" && name != "DeadScreen") continue;
        const Rect covered = rect->CanvasRect();
        const float scale = run.All<Canvas>().front()->ScaleFactor();
        EXPECT_NEAR(covered.x, 0.0f, 0.5f) << name;
        EXPECT_NEAR(covered.y, 0.0f, 0.5f) << name;
        EXPECT_NEAR(covered.width * scale, static_cast<float>(shape.width), 0.5f) << name;
        EXPECT_NEAR(covered.height * scale, static_cast<float>(shape.height), 0.5f) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LaneLayoutOnScreen,
                         ::testing::Values(ScreenShape{600, 720}, ScreenShape{720, 1280}, ScreenShape{800, 600},
                                           ScreenShape{1280, 720}, ScreenShape{1280, 400}, ScreenShape{1920, 1080},
                                           ScreenShape{2560, 720}, ScreenShape{2560, 1080},
                                           ScreenShape{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The stage camera glides to the singer whose turn it is and zooms; the lane targets, and so the
// player's aim, stay where they are on screen while the stage and the singers move.
TEST(GamePlayRender, TheLaneTargetsStayPutWhileTheStageCameraGlidesAndZooms) {
    DrawnMatch run(false);
    auto targets = [&] {
        std::vector<Vector2> at;
        for (int side = 0; side < 2; ++side)
            for (int lane = 0; lane < 4; ++lane)
                if (const DrawCommand* target = run.Target(side == 0, lane)) at.push_back(target->Center());
        return at;
    };
    auto singer = [&](const char* name) {
        for (CharController* c : run.All<CharController>()) {
            if (c->GetSceneObject().Name().rfind(name, 0) != 0) continue;
            const auto* renderer = c->GetSceneObject().GetComponent<SpriteRenderer>();
            if (const DrawCommand* drawn = renderer ? run.Drawn().Find(*renderer) : nullptr) return drawn->Center();
        }
        return Vector2{-1.0f, -1.0f};
    };
    ASSERT_TRUE(run.RunUntilSongTime(0.5f));
    const std::vector<Vector2> start = targets();
    ASSERT_EQ(start.size(), 8u);
    const Vector2 heroAtStart = singer("Hero");
    Camera* stageCamera = GameController::Instance->_theme->_cameraController->cam;
    ASSERT_NE(stageCamera, nullptr);

    // The player's turn starts at 2 s: the glide towards the hero runs for 2 s.
    std::vector<float> cameraX;
    for (float t : {2.5f, 3.0f, 4.2f}) {
        ASSERT_TRUE(run.RunUntilSongTime(t));
        cameraX.push_back(stageCamera->GetTransform().Position().x);
        const std::vector<Vector2> now = targets();
        ASSERT_EQ(now.size(), start.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].x, start[i].x, 0.01f) << "target " << i << " at " << t << " s";
            EXPECT_NEAR(now[i].y, start[i].y, 0.01f) << "target " << i << " at " << t << " s";
        }
    }
    EXPECT_NE(cameraX.front(), cameraX.back()) << "the stage camera glides";
    EXPECT_GT(std::abs(singer("Hero").x - heroAtStart.x), 5.0f) << "the stage moves on screen with the glide";

    // A zoom of the stage camera changes the stage's size on screen, never the lanes'.
    const float size = stageCamera->orthographicSize;
    stageCamera->orthographicSize = size * 1.5f;
    run.Draw();
    const std::vector<Vector2> zoomed = targets();
    for (std::size_t i = 0; i < zoomed.size(); ++i) {
        EXPECT_NEAR(zoomed[i].x, start[i].x, 0.01f) << "target " << i;
        EXPECT_NEAR(zoomed[i].y, start[i].y, 0.01f) << "target " << i;
    }
}

// The arrows rise from the game area's bottom to a hit line near its top: at the scroll speed of
// 8.64 units a second they are on screen for well over twice the second they used to have.
TEST(GamePlayRender, ArrowsRiseFromTheBottomToAHitLineNearTheTop) {
    DrawnMatch run(false);
    ASSERT_TRUE(run.RunUntilSongTime(0.2f));
    const DrawCommand* target = run.Target(true, 0);
    ASSERT_NE(target, nullptr);
    const float line = target->Center().y;
    EXPECT_LT(line, kHeight * 0.2f) << "the hit line is near the top";
    const Rect area = GameAreaOnScreen(kWidth, kHeight);
    // Seconds an arrow takes from the bottom edge to the hit line.
    const MatchLayout layout = MatchLayout::Compute({kWidth, kHeight});
    const float seconds = (area.y + area.height - line) / layout.unit / 8.64f;
    EXPECT_GT(seconds, 2.0f);

    // The player's first note (3 s) is on its way at 1.5 s: below its target, rising.
    ASSERT_TRUE(run.RunUntilSongTime(1.5f));
    const float first = run.Heads().at(0).y;
    ASSERT_TRUE(run.RunUntilSongTime(2.0f));
    const float later = run.Heads().at(0).y;
    EXPECT_GT(first, later);
    EXPECT_GT(later, run.Target(true, 0)->Center().y);
    EXPECT_LT(first, area.y + area.height);
}

// ---- the singers on every stage ----

// The part of a sprite that shows (its pixels not fully transparent), as fractions of its
// rectangle from the lower-left corner; read once per sprite from its texture.
Rect OpaquePart(const Resources& resources, const Sprite& sprite) {
    static std::map<std::string, Rect> known;
    if (auto it = known.find(sprite.Name()); it != known.end()) return it->second;
    Rect part{0.0f, 0.0f, 1.0f, 1.0f};
    const auto file = resources.Resolve(sprite.TexturePath(), {".png"});
    SDL_Surface* loaded = file ? IMG_Load(file->string().c_str()) : nullptr;
    SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (pixels) {
        const Rect r = sprite.PixelRect();
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const Uint8*>(pixels->pixels) + (y0 + y) * pixels->pitch;
            for (int x = 0; x < w; ++x) {
                if (row[(x0 + x) * 4 + 3] == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= left && bottom >= top)
            part = {static_cast<float>(left) / w, static_cast<float>(h - 1 - bottom) / h,
                    static_cast<float>(right - left + 1) / w, static_cast<float>(bottom - top + 1) / h};
    }
    if (pixels) SDL_FreeSurface(pixels);
    if (loaded) SDL_FreeSurface(loaded);
    known.emplace(sprite.Name(), part);
    return part;
}

// Where the showing part of a drawn sprite lands on screen.
Rect DrawnOpaque(const Resources& resources, const DrawCommand& c) {
    const Rect part = OpaquePart(resources, *c.sprite);
    auto at = [&](float u, float v) { return c.corners[0] + (c.corners[1] - c.corners[0]) * u + (c.corners[3] - c.corners[0]) * v; };
    const Vector2 a = at(part.x, part.y), b = at(part.x + part.width, part.y + part.height);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

struct StageCase {
    const char* song;
    const char* opponent;  // the name the opponent's object starts with
};

class SingersOnTheirStage : public ::testing::TestWithParam<StageCase> {};

// On every built-in stage, on a wide, a tall and a very wide screen, and with the camera at either
// singer: the two singers' drawn figures do not overlap, and the player's lane targets cover at
// most a little of either.
TEST_P(SingersOnTheirStage, StandApartAndClearOfThePlayersLanes) {
    const StageCase stage = GetParam();
    for (const ScreenShape shape : {ScreenShape{1280, 720}, ScreenShape{720, 1280}, ScreenShape{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        DrawnMatch run(false, shape.width, shape.height, stage.song);
        auto figure = [&](const char* name) -> std::optional<Rect> {
            for (CharController* c : run.All<CharController>()) {
                if (c->GetSceneObject().Name().rfind(name, 0) != 0) continue;
                const auto* renderer = c->GetSceneObject().GetComponent<SpriteRenderer>();
                const DrawCommand* drawn = renderer ? run.Drawn().Find(*renderer) : nullptr;
                if (drawn && drawn->sprite) return DrawnOpaque(run.resources, *drawn);
            }
            return std::nullopt;
        };
        // 1.9 s: the camera has glided to the opponent; 4.2 s: to the hero.
        for (float t : {1.9f, 4.2f}) {
            SCOPED_TRACE(t);
            ASSERT_TRUE(run.RunUntilSongTime(t));
            const std::optional<Rect> hero = figure("Hero"), opponent = figure(stage.opponent);
            ASSERT_TRUE(hero && opponent) << "both singers are drawn";
            EXPECT_EQ(OverlapArea(*hero, *opponent), 0.0f)
                << "the hero at " << Describe(*hero) << " and the opponent at " << Describe(*opponent);
            for (const Rect& singer : {*hero, *opponent}) {
                float covered = 0.0f;
                for (int lane = 0; lane < 4; ++lane)
                    if (const DrawCommand* target = run.Target(true, lane)) covered += OverlapArea(singer, target->Bounds());
                EXPECT_LE(covered, 0.1f * singer.width * singer.height)
                    << "the player's lanes cover the singer at " << Describe(singer);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SingersOnTheirStage,
                         ::testing::Values(StageCase{"tutorial", "Companion"}, StageCase{"moonlit", "Crooner"},
                                           StageCase{"sunday", "ParentsPair"}, StageCase{"bootup", "Robot"},
                                           StageCase{"hexline", "Witch"}),
                         [](const auto& info) { return std::string(info.param.song); });

}  // namespace
}  // namespace bopper
