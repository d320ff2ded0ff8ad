// The small placement components (CameraFollow, AutoRotate, Attach) over frames of the virtual
// clock, and World2UI's conversions.
#include "corelib/Attach.h"
#include "corelib/CameraFacingBillboard.h"
#include "corelib/EnvSystem.h"
#include "corelib/AutoRotate.h"
#include "corelib/CameraFollow.h"
#include "corelib/CameraOrbit.h"
#include "corelib/World2UI.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace com::vellum {
namespace {

using bopper::Vector3;

// Each test runs on a newly built fixture, so objects and render settings from one test never
// reach the next. Static state such as World2UI's screen size is not covered by this and has to be
// put back by the test that sets it.
struct SceneHelpersTest : ::testing::Test {
    bopper::Engine engine;
    bopper::SceneObject& Make(const char* name) { return engine.GetSceneManager().CreateObject(name); }
};

// The offset is camera minus target: (0,0,-10) - (1,1,0) = (-1,-1,-10). Once the target is at
// (5,5,2), the camera's goal is (4,4,-8), and the three speeds show three different ways of
// getting there.
TEST_F(SceneHelpersTest, CameraFollowEasesEachAxisAtItsOwnRate) {
    auto& camera = Make("camera");
    auto& target = Make("target");
    camera.GetTransform().localPosition = {0, 0, -10};
    target.GetTransform().localPosition = {1, 1, 0};
    auto& follow = Make("rig").AddComponent<CameraFollow>();
    follow.cameraTransform = &camera.GetTransform();
    follow.followTarget = &target.GetTransform();
    // Must run after both start positions are set and before the target moves, because the offset
    // is taken from where the two stand at this moment.
    follow.ReadOffset();
    EXPECT_EQ(follow.offset, (Vector3{-1, -1, -10}));

    follow.follow = true;
    follow.speed = {0, 2, 1000};  // x never moves; y eases; z gets there in one frame
    target.GetTransform().localPosition = {5, 5, 2};
    // Few enough frames that y is still on its way between 0 and 4, while z has already landed on
    // 2 - 10 = -8.
    engine.RunFrames(2);
    const Vector3 p = camera.GetTransform().Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, -8.0f);
    // With ample time y closes to within 0.001 of its goal, yet x has to be exactly 0 still: a
    // speed of zero holds an axis for good and is not just slow.
    engine.RunFrames(600);
    EXPECT_EQ(camera.GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(camera.GetTransform().Position().y, 4.0f, 1e-3f);
}

TEST_F(SceneHelpersTest, AutoRotateTurnsBySpeedTimesTheFrameTime) {
    auto& spinner = Make("spinner");
    spinner.AddComponent<AutoRotate>().speed = {0, 0, 90};
    // The elapsed time comes from the engine's own clock instead of being worked out from the
    // frame count, so the check holds at any frame rate. Half a second, for example, would have to
    // give 45 degrees.
    const double before = engine.GetTime().time;
    engine.RunFrames(30);
    const double elapsed = engine.GetTime().time - before;
    EXPECT_NEAR(spinner.GetTransform().localRotation.z, 90.0 * elapsed, 1e-3);
    EXPECT_EQ(spinner.GetTransform().localRotation.x, 0.0f);
}

// The offset is a point in the target's own space, so the target's scale and turn apply to it.
// With scale 2 at x = 2, offset 1 lands at 2 + 2 * 1 = 4, not at 3.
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
    // The position and rotation flags are already set here, but they only choose what is copied;
    // without isAttached the rider stays at the origin.
    engine.StepFrame();
    EXPECT_EQ(rider.GetTransform().Position(), (Vector3{0, 0, 0})) << "not attached yet";

    attach.isAttached = true;
    engine.StepFrame();
    EXPECT_EQ(rider.GetTransform().Position(), target.GetTransform().TransformPoint({1, 0, 0}));
    // Turning the target also moves the offset point, to x = 2 + 2 * cos 30, about 3.73, so the
    // rider has to take up both a new angle and a new place.
    target.GetTransform().localRotation = {0, 0, 30};
    engine.StepFrame();
    EXPECT_FLOAT_EQ(rider.GetTransform().localRotation.z, 30.0f);
    EXPECT_EQ(rider.GetTransform().Position(), target.GetTransform().TransformPoint({1, 0, 0}));
}

// The orbit takes its height and radius from where the camera starts. From (0,2,4) around the
// origin the height is 2 and the radius is the horizontal distance 4, not the straight distance of
// about 4.47.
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
    // Only x and z count towards the radius, since the height is held separately; whatever the
    // angle, these two must stay on a circle of 4.
    EXPECT_NEAR(std::hypot(p.x, p.z), 4.0f, 1e-4f);
    // Its forward axis points at the target.
    const Vector3 forward = camera.GetTransform().TransformPoint({0, 0, 1}) - p;
    // Only this vector needs dividing by its length, about 4.47. The forward vector is the image
    // of a unit step under an unscaled transform, so it already has length 1.
    const Vector3 toTarget = target.GetTransform().Position() - p;
    const float length = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    EXPECT_NEAR(forward.x, toTarget.x / length, 1e-4f);
    EXPECT_NEAR(forward.y, toTarget.y / length, 1e-4f);
    EXPECT_NEAR(forward.z, toTarget.z / length, 1e-4f);
}

// The anchors span the full width and the lower half of the screen, so their centre lies at (0.5,
// 0.25) of 1920 by 1080, which is pixel (960, 270). That pixel must therefore come out as (0, 0).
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
    // The orthographic size is half the view height, so world y = 5 is the top edge, pixel 1080.
    // Measured from the anchors' centre at 270 that leaves 810.
    const bopper::Vector2 top = World2UI::ChangeWorld2UI(camera, {0, 5, 0}, ui);
    EXPECT_FLOAT_EQ(top.x, 0.0f);
    EXPECT_FLOAT_EQ(top.y, 1080.0f - 270.0f);
    // These are statics that outlive the fixture, so the size used here must not carry over into
    // later tests.
    World2UI::ScreenWidth = World2UI::ScreenHeight = 0;
}

// On the headless platform with frames drawn offscreen, so the cameras really see the billboard.
struct BillboardTest : ::testing::Test {
    bopper::LogCapture log;  // the sprite's texture is missing: drawn as a placeholder, with an error
    // The order of these members matters, as they are built from top to bottom: the engine takes
    // the platform, the frame renderer takes the engine, target and resources, and the camera is
    // added to an object of the engine's scene.
    bopper::HeadlessPlatform platform{60};
    bopper::Engine engine{platform};
    bopper::Resources resources;
    bopper::OffscreenTarget target{160, 90};
    bopper::FrameRenderer frames{engine, target.Renderer(), resources, 160, 90};
    // A member and not a local of MakeBoard, because the sprite renderer is given its address and
    // uses it for as long as frames are drawn.
    const bopper::Sprite card{"Card", "Textures/none", {0, 0, 100, 100}};
    bopper::SceneObject& cameraObject = engine.GetSceneManager().CreateObject("Main Camera");
    bopper::Camera& camera = cameraObject.AddComponent<bopper::Camera>();
    bopper::SceneObject& board = engine.GetSceneManager().CreateObject("Board");

    CameraFacingBillboard& MakeBoard() {
        cameraObject.GetTransform().localPosition = {0, 0, -10};
        board.AddComponent<bopper::SpriteRenderer>().sprite = &card;
        auto& billboard = board.AddComponent<CameraFacingBillboard>();
        // Starts switched off, so that finding it enabled after a frame proves that being seen
        // switched it on.
        billboard.SetEnabled(false);
        return billboard;
    }
    // Facing means sharing the camera's orientation, not pointing at its position. Up is compared
    // as well as forward, since forward alone would miss a roll about the view axis.
    void ExpectFacesTheCamera() {
        const Vector3 f = board.GetTransform().Forward(), cf = cameraObject.GetTransform().Forward();
        const Vector3 u = board.GetTransform().Up(), cu = cameraObject.GetTransform().Up();
        EXPECT_NEAR(f.x, cf.x, 1e-4f);
        EXPECT_NEAR(f.y, cf.y, 1e-4f);
        EXPECT_NEAR(f.z, cf.z, 1e-4f);
        EXPECT_NEAR(u.x, cu.x, 1e-4f);
        EXPECT_NEAR(u.y, cu.y, 1e-4f);
        EXPECT_NEAR(u.z, cu.z, 1e-4f);
    }
};

TEST_F(BillboardTest, SeenItTurnsWithTheCameraEveryTenthOfASecondAndUnseenItStops) {
    // Set before MakeBoard, which changes only the camera's position and so leaves this roll in
    // place for the first frame.
    cameraObject.GetTransform().localRotation = {0, 0, 30};
    CameraFacingBillboard& billboard = MakeBoard();
    engine.StepFrame();  // drawn: in view
    EXPECT_TRUE(billboard.IsEnabled());
    EXPECT_EQ(billboard.m_Camera, &camera);  // the main camera, kept
    ExpectFacesTheCamera();

    cameraObject.GetTransform().localRotation = {10, -20, -45};
    engine.RunFrames(2);
    EXPECT_NEAR(board.GetTransform().localRotation.z, 30.0f, 1e-3f);  // not yet: a tenth of a second
    // Eight frames in all since the camera turned, enough to pass the tenth of a second that two
    // frames did not reach.
    engine.RunFrames(6);
    ExpectFacesTheCamera();

    // Out of view: it stops turning and switches itself off.
    board.GetTransform().localPosition = {100, 0, 0};
    engine.StepFrame();
    EXPECT_FALSE(billboard.IsEnabled());
    const Vector3 kept = board.GetTransform().localRotation;
    cameraObject.GetTransform().localRotation = {0, 0, 5};
    // Longer than the eight frames that brought a turn above, so an angle that is still exactly
    // equal means the turning has stopped and is not merely late.
    engine.RunFrames(12);
    EXPECT_EQ(board.GetTransform().localRotation, kept);

    // Back in view, back on.
    board.GetTransform().localPosition = {0, 0, 0};
    // A single frame is enough here: coming into view turns the board at once, without waiting for
    // the next tenth of a second.
    engine.StepFrame();
    EXPECT_TRUE(billboard.IsEnabled());
    ExpectFacesTheCamera();
}

TEST_F(BillboardTest, WithTheCameraGoneItStopsTurning) {
    CameraFacingBillboard& billboard = MakeBoard();
    engine.StepFrame();
    // If the billboard had never come on, a null camera at the end would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(billboard.IsEnabled());
    // Stands where the first camera stood, so a view of the board remains. The billboard is still
    // expected to lose its camera and not to move over to this one by itself.
    auto& second = engine.GetSceneManager().CreateObject("Second").AddComponent<bopper::Camera>();
    second.GetTransform().localPosition = {0, 0, -10};
    // From here on cameraObject refers to a destroyed object, so ExpectFacesTheCamera, which reads
    // it, cannot be used in the rest of this test.
    engine.GetSceneManager().DestroyImmediate(cameraObject);
    engine.RunFrames(12);
    EXPECT_EQ(billboard.m_Camera, nullptr);  // the next time it is seen it finds the main camera again
}

TEST_F(SceneHelpersTest, EnvSystemWritesItsRecordsWhenActiveAndReadsTheEngines) {
    // A reference to the engine's live settings, so each check below sees what the components have
    // just written.
    bopper::RenderSettings& settings = engine.GetRenderables().settings;
    bopper::Sprite sky{"Sky", "Textures/sky", {0, 0, 10, 10}};

    auto& holder = Make("Env");
    // The object is made inactive before the component is added; otherwise the untouched records
    // would be applied straight away, before the test could fill them in.
    holder.SetActive(false);
    auto& env = holder.AddComponent<EnvSystem>();
    env.fogInfo = {true, {0.1f, 0.2f, 0.3f, 1.0f}, 0.05f, 80.0f, bopper::FogMode::Linear, 10.0f};
    env.lightInfo.ambientMode = bopper::AmbientMode::Flat;
    env.lightInfo.ambientLight = {0.5f, 0.5f, 0.5f, 1.0f};
    env.lightInfo.ambientIntensity = 1.5f;
    env.lightInfo.ambientSkyColor = {0.9f, 0.8f, 0.7f, 1.0f};
    env.skyboxInfo.matSkybox = &sky;
    EXPECT_FALSE(settings.fog);
    holder.SetActive(true);  // applied on becoming active
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogMode, bopper::FogMode::Linear);
    EXPECT_EQ(settings.fogStartDistance, 10.0f);
    EXPECT_EQ(settings.fogEndDistance, 80.0f);
    EXPECT_EQ(settings.fogDensity, 0.05f);
    EXPECT_EQ(settings.ambientMode, bopper::AmbientMode::Flat);
    EXPECT_EQ(settings.ambientSkyColor, env.lightInfo.ambientSkyColor);
    EXPECT_EQ(settings.skybox, &sky);
    // Flat ambient light tints by ambientLight times intensity, 0.5 * 1.5 = 0.75. The sky colour's
    // 0.9 is stored but takes no part.
    EXPECT_FLOAT_EQ(settings.WorldTint().r, 0.75f);

    // Not applied when told not to; Read takes the engine's settings as they are.
    auto& other = Make("Other");
    other.SetActive(false);
    auto& quiet = other.AddComponent<EnvSystem>();
    quiet.applyOnEnable = false;
    other.SetActive(true);
    // Applying this component's untouched records would have turned the fog off, so fog that is
    // still on shows that nothing was written.
    EXPECT_TRUE(settings.fog);
    quiet.Read();
    EXPECT_TRUE(quiet.fogInfo.enable);
    EXPECT_EQ(quiet.fogInfo.fogColor, env.fogInfo.fogColor);
    EXPECT_EQ(quiet.lightInfo.ambientIntensity, 1.5f);
    EXPECT_EQ(quiet.skyboxInfo.matSkybox, &sky);

    // A fresh record set writes the engine's own defaults back.
    EnvSystem& fresh = Make("Fresh").AddComponent<EnvSystem>();
    (void)fresh;
    // The object is active when the component is added, so the write happens inside AddComponent
    // and no frame has to run first.
    EXPECT_FALSE(settings.fog);
    EXPECT_EQ(settings.ambientMode, bopper::RenderSettings{}.ambientMode);
    EXPECT_EQ(settings.skybox, nullptr);
}

}  // namespace
}  // namespace com::vellum
