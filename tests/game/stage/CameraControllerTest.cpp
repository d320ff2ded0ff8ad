// The match camera: the zoom at Ready, the glides at turn changes, and the listeners it clears.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "scenes/MatchAssets.h"
#include "stage/CameraController.h"
#include "stage/ThemeInfoAsset.h"

#include <gtest/gtest.h>

#include <optional>

namespace bopper {
namespace {

struct MatchCamera : ::testing::Test {
    LogCapture log;
    AssetStore store;  // outlives the scene, as the shared assets do
    Engine engine;
    MatchDataAsset& match = CreateMatchAssets(store);
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& cameraObject = scenes.CreateObject("Camera");
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
    ThemeInfo stage;

    MatchCamera() {
        cameraObject.SetActive(false);  // it subscribes when it wakes
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        controller = &cameraObject.AddComponent<CameraController>();
        controller->match = &match;
        controller->camTrans = &cameraObject.GetTransform();
        controller->cam = camera;
        cameraObject.SetActive(true);
        cameraObject.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
        stage.camPlayer1 = &Mark("CamPlayer1", {3.0f, 1.0f, 5.0f});
        stage.camPlayer2 = &Mark("CamPlayer2", {-4.0f, 2.0f, 7.0f});
    }

    Transform& Mark(const char* name, Vector3 at) {
        Transform& mark = scenes.CreateObject(name).GetTransform();
        mark.localPosition = at;
        return mark;
    }
    void Turn(PlayerType player) { match.playerTurn->SetData(player, true); }
    Vector3 Position() const { return cameraObject.GetTransform().localPosition; }
};

TEST_F(MatchCamera, ZoomsToItsTargetOverTwoAndAHalfSecondsAtReady) {
    for (const std::optional<float> target : {std::optional<float>{}, std::optional<float>{17.0f}}) {
        const float size = target.value_or(12.5f);  // 12.5 unless the stage set-up chose another
        SCOPED_TRACE(size);
        match.gameState->SetState(GameState::ParseSongNote);
        camera->orthographicSize = 5.0f;
        if (target) controller->SetZoomIn(*target);

        match.gameState->SetState(GameState::Ready);
        engine.RunFrames(30);  // a fifth of the way: in-out cubic has covered 4 * 0.2^3 of it
        EXPECT_NEAR(camera->orthographicSize, 5.0f + (size - 5.0f) * 0.032f, 1e-4f);
        engine.RunFrames(119);
        EXPECT_LT(camera->orthographicSize, size);
        engine.StepFrame();
        EXPECT_EQ(camera->orthographicSize, size);
    }
}

TEST_F(MatchCamera, GlidesToTheSingerWithTheTurnKeepingItsDepth) {
    match.theme->SetThemeInfo(&stage);  // read at each turn, not when the camera woke
    Turn(PlayerType::Player2);
    engine.RunFrames(60);  // half the time: out-quadratic has covered three quarters
    EXPECT_FLOAT_EQ(Position().x, -3.0f);
    EXPECT_FLOAT_EQ(Position().y, 1.5f);
    engine.RunFrames(60);
    EXPECT_EQ(Position(), (Vector3{-4.0f, 2.0f, -10.0f}));

    Turn(PlayerType::Player1);
    engine.RunFrames(120);
    EXPECT_EQ(Position(), (Vector3{3.0f, 1.0f, -10.0f}));
}

TEST_F(MatchCamera, ATurnChangeMidGlideEndsAtTheNewSinger) {
    match.theme->SetThemeInfo(&stage);
    Turn(PlayerType::Player2);
    engine.RunFrames(60);
    Turn(PlayerType::Player1);
    engine.RunFrames(60);  // the first glide ends now; the second still runs
    engine.RunFrames(60);
    EXPECT_EQ(Position(), (Vector3{3.0f, 1.0f, -10.0f}));
}

TEST_F(MatchCamera, WithoutAStageATurnLeavesTheCameraWhereItIs) {
    match.theme->SetThemeInfo(nullptr);
    Turn(PlayerType::Player2);
    engine.RunFrames(10);
    EXPECT_EQ(Position(), (Vector3{0.0f, 0.0f, -10.0f}));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[CameraController] | OnPlayerTurn"));
}

TEST_F(MatchCamera, DestroyingItClearsEveryStateAndTurnListener) {
    int heard = 0;
    int key = 0;  // identity of the other components' listeners
    match.gameState->AddListener(GameState::SongEnd, Delegate<void()>::FromCallable(this, &key, [&] { ++heard; }));
    match.gameState->AddListener(GameState::Die, Delegate<void()>::FromCallable(this, &heard, [&] { ++heard; }));
    match.playerTurn->AddListener(Delegate<void()>::FromCallable(this, &key, [&] { ++heard; }));

    scenes.DestroyImmediate(cameraObject);
    for (GameState s : {GameState::Ready, GameState::SongEnd, GameState::Die}) match.gameState->SetState(s);
    Turn(PlayerType::Player2);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace bopper
