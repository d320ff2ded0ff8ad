// Camera: what an orthographic camera sees, and which camera is the main one.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Sets a camera's size, pixel dimensions and position, and compares the world rectangle it
// reports, then checks which of several cameras Camera::Main picks from a scene. The visible
// height is twice orthographicSize and the width follows from the aspect ratio, unless a minimum
// width makes both grow.
TEST(CameraTest, OrthographicBoundsAreCentredOnTheCamera) {
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& object = engine.GetSceneManager().CreateObject("Main Camera");
    object.GetTransform().localPosition = {-1.0f, 2.0f, -10.0f};
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 5.0f;

    const Rect seen = camera.OrthographicBounds();
    EXPECT_NEAR(seen.width, 17.7778f, 1e-3f);  // 1920 / 1080 × 10
    EXPECT_FLOAT_EQ(seen.height, 10.0f);
    EXPECT_NEAR(seen.Center().x, -1.0f, 1e-5f);
    EXPECT_NEAR(seen.Center().y, 2.0f, 1e-5f);

    // A height of zero would divide by zero, so the aspect falls back to 1.
    camera.pixelHeight = 0;
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

// A least width: a screen too narrow for it shows more height instead; a wide one is unchanged.
TEST(CameraTest, AMinimumVisibleWidthGrowsTheHeightOnNarrowScreens) {
    HeadlessPlatform platform;
    Engine engine{platform};
    Camera& camera = engine.GetSceneManager().CreateObject("Stage Camera").AddComponent<Camera>();
    camera.orthographicSize = 5.0f;
    camera.minVisibleWidth = 12.0f;
    EXPECT_FLOAT_EQ(camera.OrthographicBounds().height, 10.0f);  // 17.8 wide already
    // At 720 × 1280 the usual height of 10 would be 10 × 0.5625 = 5.625 wide, under the minimum of
    // 12, so the height grows to 12 / 0.5625 = 21.33.
    camera.pixelWidth = 720;
    camera.pixelHeight = 1280;
    const Rect tall = camera.OrthographicBounds();
    EXPECT_NEAR(tall.width, 12.0f, 1e-4f);
    EXPECT_NEAR(tall.height, 12.0f * 1280.0f / 720.0f, 1e-4f);
}

TEST(CameraTest, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    EXPECT_EQ(Camera::Main(scenes), nullptr);

    Camera& inactive = scenes.CreateObject("a").AddComponent<Camera>();
    inactive.GetSceneObject().SetActive(false);
    Camera& disabled = scenes.CreateObject("b").AddComponent<Camera>();
    disabled.SetEnabled(false);
    Camera& interfaceCamera = scenes.CreateObject("c").AddComponent<Camera>();
    // The flag has to be cleared by hand, since a new camera counts as a main one.
    interfaceCamera.isMainCamera = false;
    Camera& main = scenes.CreateObject("d").AddComponent<Camera>();
    // A second camera that qualifies, made after main, so the check below also settles a tie in
    // favour of the earlier one.
    scenes.CreateObject("e").AddComponent<Camera>();

    EXPECT_EQ(Camera::Main(scenes), &main);
    // This camera was made before main, so once enabled it takes over: Main looks at the present
    // state of the cameras on each call.
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::Main(scenes), &disabled);
}

}  // namespace
}  // namespace bopper
