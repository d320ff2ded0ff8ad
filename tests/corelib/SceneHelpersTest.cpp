// The small placement components (CameraFollow, AutoRotate, Attach) over frames of the virtual
// clock, and World2UI's conversions.
#include "corelib/Attach.h"
#include "corelib/AutoRotate.h"
#include "corelib/CameraFollow.h"
#include "corelib/CameraOrbit.h"
#include "corelib/World2UI.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace com::vellum {
namespace {

using bopper::Vector3;

struct SceneHelpersTest : ::testing::Test {
    bopper::Engine engine;
    bopper::SceneObject& Make(const char* name) { return engine.GetSceneManager().CreateObject(name); }
};

TEST_F(SceneHelpersTest, CameraFollowEasesEachAxisAtItsOwnRate) {
    auto& camera = Make("camera");
    auto& target = Make("target");
    camera.GetTransform().localPosition = {0, 0, -10};
    target.GetTransform().localPosition = {1, 1, 0};
    auto& follow = Make("rig").AddComponent<CameraFollow>();
    follow.cameraTransform = &camera.GetTransform();
    follow.followTarget = &target.GetTransform();
    follow.ReadOffset();
    EXPECT_EQ(follow.offset, (Vector3{-1, -1, -10}));

    follow.follow = true;
    follow.speed = {0, 2, 1000};  // x never moves; y eases; z gets there in one frame
    target.GetTransform().localPosition = {5, 5, 2};
    engine.RunFrames(2);
    const Vector3 p = camera.GetTransform().Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, -8.0f);
    engine.RunFrames(600);
    EXPECT_EQ(camera.GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(camera.GetTransform().Position().y, 4.0f, 1e-3f);
}

TEST_F(SceneHelpersTest, AutoRotateTurnsBySpeedTimesTheFrameTime) {
    auto& spinner = Make("spinner");
    spinner.AddComponent<AutoRotate>().speed = {0, 0, 90};
    const double before = engine.GetTime().time;
    engine.RunFrames(30);
    const double elapsed = engine.GetTime().time - before;
    EXPECT_NEAR(spinner.GetTransform().localRotation.z, 90.0 * elapsed, 1e-3);
    EXPECT_EQ(spinner.GetTransform().localRotation.x, 0.0f);
}

TEST_F(SceneHelpersTest, AttachFollowsTheTargetsOffsetPointAndTurn) {
    auto& target = Make("target");
    target.GetTransform().localPosition = {2, 0, 0};
    target.GetTransform().localScale = {2, 2, 1};
    auto& rider = Make("rider");
    auto& attach = rider.AddComponent<Attach>();
    attach.target = &target.GetTransform();
    attach.offset = {1, 0, 0};
    attach.position = true;
    attach.rotation = true;
    engine.StepFrame();
    EXPECT_EQ(rider.GetTransform().Position(), (Vector3{0, 0, 0})) << "not attached yet";

    attach.isAttached = true;
    engine.StepFrame();
    EXPECT_EQ(rider.GetTransform().Position(), target.GetTransform().TransformPoint({1, 0, 0}));
    target.GetTransform().localRotation = {0, 0, 30};
    engine.StepFrame();
    EXPECT_FLOAT_EQ(rider.GetTransform().localRotation.z, 30.0f);
    EXPECT_EQ(rider.GetTransform().Position(), target.GetTransform().TransformPoint({1, 0, 0}));
}

TEST_F(SceneHelpersTest, CameraOrbitCirclesAtItsHeightAndLooksAtTheTarget) {
    auto& target = Make("target");
    auto& camera = Make("camera");
    camera.GetTransform().localPosition = {0, 2, 4};
    auto& orbit = camera.AddComponent<CameraOrbit>();
    orbit.lookTarget = &target.GetTransform();
    orbit.speed = 1.0f;
    engine.RunFrames(45);
    EXPECT_FLOAT_EQ(orbit.h, 2.0f);
    EXPECT_FLOAT_EQ(orbit.radius, 4.0f);
    EXPECT_GT(orbit.angle, 0.5f);
    const Vector3 p = camera.GetTransform().Position();
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(std::hypot(p.x, p.z), 4.0f, 1e-4f);
    // Its forward axis points at the target.
    const Vector3 forward = camera.GetTransform().TransformPoint({0, 0, 1}) - p;
    const Vector3 toTarget = target.GetTransform().Position() - p;
    const float length = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    EXPECT_NEAR(forward.x, toTarget.x / length, 1e-4f);
    EXPECT_NEAR(forward.y, toTarget.y / length, 1e-4f);
    EXPECT_NEAR(forward.z, toTarget.z / length, 1e-4f);
}

TEST_F(SceneHelpersTest, World2UIMeasuresFromTheAnchorsCentre) {
    auto& canvasObject = Make("panel");
    auto& ui = canvasObject.AddComponent<bopper::RectTransform>();
    ui.anchorMin = {0, 0};
    ui.anchorMax = {1, 0.5f};
    World2UI::ScreenWidth = 1920;
    World2UI::ScreenHeight = 1080;
    const bopper::Vector2 p = World2UI::Screen2UI(ui, {960, 270});
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);

    auto& camera = Make("camera").AddComponent<bopper::Camera>();
    camera.orthographicSize = 5.0f;  // 10 high, 1920/1080 × 10 wide, centred on the origin
    const bopper::Vector2 centre = World2UI::WorldToScreenPoint(camera, {0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, 960.0f);
    EXPECT_FLOAT_EQ(centre.y, 540.0f);
    const bopper::Vector2 top = World2UI::ChangeWorld2UI(camera, {0, 5, 0}, ui);
    EXPECT_FLOAT_EQ(top.x, 0.0f);
    EXPECT_FLOAT_EQ(top.y, 1080.0f - 270.0f);
    World2UI::ScreenWidth = World2UI::ScreenHeight = 0;
}

}  // namespace
}  // namespace com::vellum
