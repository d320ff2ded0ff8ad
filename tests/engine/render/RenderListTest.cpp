// RenderList and the SDL backend: where sprites and interface elements land on a target of a
// given size, in what order, and what the offscreen pixels show.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace bopper {
namespace {

// A camera at the origin looking at 10 × 10 units on a 200 × 200 target: 20 pixels a unit, the
// world's (0, 0) at the target's centre.
struct World {
    HeadlessPlatform platform;
    Engine engine{platform};
    Camera* camera = nullptr;
    RenderList list;

    World() {
        SceneObject& object = engine.GetSceneManager().CreateObject("Camera");
        object.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = &object.AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    }
    SpriteRenderer& Add(const char* name, const Sprite& sprite, Vector3 position, int order = 0) {
        SceneObject& object = engine.GetSceneManager().CreateObject(name);
        object.GetTransform().localPosition = position;
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = &sprite;
        renderer.sortingOrder = order;
        return renderer;
    }
    const DrawCommand& Built(const Component& source) {
        list.Build(engine, 200, 200);
        const DrawCommand* command = list.Find(source);
        EXPECT_NE(command, nullptr);
        static const DrawCommand none;
        return command ? *command : none;
    }
};

// A 2 × 1 unit sprite (200 × 100 pixels at 100 a unit) with its pivot at the bottom centre.
const Sprite kWide{"Wide", "Textures/wide", {0, 0, 200, 100}, {0.5f, 0.0f}};

TEST(RenderListTest, SpritesLandWhereTheCameraSeesThem) {
    World world;
    auto& renderer = world.Add("A", kWide, {1.0f, 2.0f, 0.0f});
    const DrawCommand& c = world.Built(renderer);
    // Lower-left corner: world (0, 2) -> pixels (100, 60); upper-right: world (2, 3) -> (140, 40).
    EXPECT_FLOAT_EQ(c.corners[0].x, 100.0f);
    EXPECT_FLOAT_EQ(c.corners[0].y, 60.0f);
    EXPECT_FLOAT_EQ(c.corners[2].x, 140.0f);
    EXPECT_FLOAT_EQ(c.corners[2].y, 40.0f);
    EXPECT_EQ(world.camera->pixelWidth, 200);

    // Scale, rotation and flips move the corners; the parent's transform counts.
    SceneObject& parent = world.engine.GetSceneManager().CreateObject("Parent");
    parent.GetTransform().localScale = {2.0f, 2.0f, 1.0f};
    renderer.GetSceneObject().SetParent(&parent);
    renderer.GetTransform().localPosition = {0.0f, 0.0f, 0.0f};
    renderer.GetTransform().localRotation = {0.0f, 0.0f, 90.0f};
    const DrawCommand& turned = world.Built(renderer);
    // Rotated a quarter turn anticlockwise and doubled: the sprite's bottom-left lands at world (0, -2).
    EXPECT_NEAR(turned.corners[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[0].y, 140.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[2].x, 60.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[2].y, 60.0f, 1e-3f);
    renderer.GetTransform().localRotation = {};
    renderer.flipX = true;
    const DrawCommand& flipped = world.Built(renderer);
    EXPECT_GT(flipped.corners[0].x, flipped.corners[1].x);
}

TEST(RenderListTest, DrawingOrderIsSortingOrderThenFarthestFirst) {
    World world;
    auto& front = world.Add("Front", kWide, {0, 0, -1.0f});
    auto& back = world.Add("Back", kWide, {0, 0, 5.0f});
    auto& over = world.Add("Over", kWide, {0, 0, 9.0f}, 2);
    world.list.Build(world.engine, 200, 200);
    const auto& commands = world.list.Commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(commands[1].source, &back);
    EXPECT_EQ(commands[2].source, &front);
    EXPECT_EQ(commands[3].source, &over);

    // Hidden ones are left out; the registry follows enabling and activity.
    front.SetEnabled(false);
    back.GetSceneObject().SetActive(false);
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(world.list.Commands().size(), 2u);
    EXPECT_EQ(world.engine.GetRenderables().SpriteRenderers().size(), 1u);
    back.GetSceneObject().SetActive(true);
    EXPECT_EQ(world.engine.GetRenderables().SpriteRenderers().size(), 2u);
}

// A second camera on a layer of its own draws its objects over the first one's, which leaves
// them out; it does not clear what the first one drew. Objects under one on a layer (also ones
// parented there later) are on that layer; layer 0 follows the parent.
TEST(RenderListTest, CamerasDrawTheLayersOfTheirMaskAndAnOverlayDoesNotClear) {
    constexpr int kOverlay = 8;
    World world;
    world.camera->cullingMask = ~Camera::LayerBit(kOverlay);
    SceneObject& overlayObject = world.engine.GetSceneManager().CreateObject("OverlayCamera");
    overlayObject.GetTransform().localPosition = {3.0f, 0.0f, -10.0f};  // elsewhere: it sees from its own place
    Camera& overlay = overlayObject.AddComponent<Camera>();
    overlay.orthographicSize = 5.0f;
    overlay.depth = 1;
    overlay.clearBackground = false;
    overlay.cullingMask = Camera::LayerBit(kOverlay);

    auto& stage = world.Add("Stage", kWide, {0.0f, 0.0f, 0.0f});
    SceneObject& lanes = world.engine.GetSceneManager().CreateObject("Lanes");
    lanes.layer = kOverlay;
    auto& lane = world.Add("Lane", kWide, {0.0f, 0.0f, 0.0f});
    lane.GetSceneObject().SetParent(&lanes);
    EXPECT_EQ(lane.GetSceneObject().RenderLayer(), kOverlay);
    EXPECT_EQ(stage.GetSceneObject().RenderLayer(), 0);

    world.list.Build(world.engine, 200, 200);
    const auto& commands = world.list.Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(commands[1].source, &stage);
    EXPECT_EQ(commands[2].source, &lane);
    // Each seen by its own camera: the lane 3 units left of the overlay camera's centre.
    EXPECT_FLOAT_EQ(commands[1].corners[0].x, 80.0f);
    EXPECT_FLOAT_EQ(commands[2].corners[0].x, 20.0f);

    // Moving the first camera moves the stage, never the lane.
    world.camera->GetTransform().localPosition = {2.0f, 0.0f, -10.0f};
    world.camera->orthographicSize = 10.0f;
    world.list.Build(world.engine, 200, 200);
    EXPECT_FLOAT_EQ(world.list.Find(stage)->corners[0].x, 70.0f);
    EXPECT_FLOAT_EQ(world.list.Find(lane)->corners[0].x, 20.0f);
}

TEST(RenderListTest, TiledRenderersRepeatTheirSprite) {
    World world;
    const Sprite unit{"Unit", "Textures/unit", {0, 0, 100, 100}, {0.5f, 0.0f}};
    auto& tail = world.Add("Tail", unit, {0, 0, 0});
    tail.drawMode = SpriteRenderer::DrawMode::Tiled;
    tail.size = {1.0f, 2.5f};
    world.list.Build(world.engine, 200, 200);
    int tiles = 0;
    float lastV = 0;
    for (const DrawCommand& c : world.list.Commands()) {
        if (c.source != &tail) continue;
        ++tiles;
        lastV = c.uvMax.y;
    }
    EXPECT_EQ(tiles, 3);
    EXPECT_FLOAT_EQ(lastV, 0.5f);  // the last tile shows half the sprite
}

TEST(RenderListTest, CanvasElementsScaleFromTheReferenceAndFill) {
    World world;
    SceneObject& root = world.engine.GetSceneManager().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& bar = root.CreateChild("Bar");
    auto& rect = bar.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.1f};
    rect.sizeDelta = {600.0f, 20.0f};
    auto& fill = bar.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.25f);
    fill.fillOrigin = Image::FillOrigin::End;
    SceneObject& label = bar.CreateChild("Label");
    label.AddComponent<RectTransform>().sizeDelta = {200.0f, 50.0f};
    auto& text = label.AddComponent<Text>();
    text.text = "Score: 0";
    text.fontSize = 36;

    world.list.Build(world.engine, 960, 540);  // half the reference: everything at half size
    const DrawCommand* f = world.list.Find(fill);
    ASSERT_NE(f, nullptr);
    const Rect shown = f->Bounds();
    EXPECT_FLOAT_EQ(shown.width, 75.0f);                // a quarter of 300 pixels
    EXPECT_FLOAT_EQ(shown.x + shown.width, 480.0f + 150.0f);  // filled from the right end
    EXPECT_FLOAT_EQ(shown.y, 540.0f - 54.0f - 5.0f);    // 10% up, y down
    EXPECT_FLOAT_EQ(f->uvMin.x, 0.75f);
    const DrawCommand* t = world.list.Find(text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Score: 0");
    EXPECT_EQ(t->fontPixels, 18);
    // Parents draw before their children; the canvas after the world.
    EXPECT_LT(f, t);
    EXPECT_EQ(world.list.Commands().front().kind, DrawCommand::Kind::Clear);

    // A scaled label grows its picture, not its font.
    label.GetTransform().localScale = {2.0f, 2.0f, 1.0f};
    world.list.Build(world.engine, 960, 540);
    EXPECT_EQ(world.list.Find(text)->fontPixels, 18);
    EXPECT_FLOAT_EQ(world.list.Find(text)->textScale, 2.0f);
}

TEST(RenderListTest, MasksClipWhatIsUnderThemAndFieldsShowPlaceholderOrCaret) {
    World world;
    SceneObject& root = world.engine.GetSceneManager().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto element = [&](SceneObject& parent, const char* name, Vector2 position, Vector2 size) -> SceneObject& {
        SceneObject& o = parent.CreateChild(name);
        auto& r = o.AddComponent<RectTransform>();
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    };
    // At the reference size: a 400 × 200 viewport at the centre, a list item sticking out below it.
    SceneObject& viewport = element(root, "Viewport", {0, 0}, {400, 200});
    viewport.AddComponent<Mask>().showMaskGraphic = false;
    viewport.AddComponent<Image>();
    SceneObject& item = element(viewport, "Item", {0, -150}, {300, 200});
    auto& itemImage = item.AddComponent<Image>();
    SceneObject& field = element(root, "Name", {0, 300}, {600, 80});
    auto& input = field.AddComponent<TextField>();
    input.placeholder = "Your name";

    world.list.Build(world.engine, 1920, 1080);
    EXPECT_EQ(world.list.Find(*viewport.GetComponent<Image>()), nullptr);  // the mask's own picture is hidden
    const DrawCommand* clipped = world.list.Find(itemImage);
    ASSERT_NE(clipped, nullptr);
    EXPECT_TRUE(clipped->clipped);
    EXPECT_EQ(clipped->clip.x, 760);
    EXPECT_EQ(clipped->clip.y, 440);
    EXPECT_EQ(clipped->clip.width, 400);
    EXPECT_EQ(clipped->clip.height, 200);
    const DrawCommand* shown = world.list.Find(input);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "Your name");
    EXPECT_FALSE(shown->caret);

    // Focused: the placeholder gives way to the caret (shown in the first half second).
    ASSERT_TRUE(input.Focus());
    world.engine.StepFrame();
    world.list.Build(world.engine, 1920, 1080);
    ASSERT_NE(world.list.Find(input), nullptr);
    EXPECT_EQ(world.list.Find(input)->text, "");
    EXPECT_TRUE(world.list.Find(input)->caret);
    input.InsertText("Ada");
    world.list.Build(world.engine, 1920, 1080);
    EXPECT_EQ(world.list.Find(input)->text, "Ada");

    // A masked field draws a star for each code point and keeps its text as typed.
    input.masked = true;
    input.InsertText("\xC3\xA9!");
    world.list.Build(world.engine, 1920, 1080);
    EXPECT_EQ(world.list.Find(input)->text, "*****");
    EXPECT_EQ(input.Text(), "Ada\xC3\xA9!");
}

// Offscreen drawing: a red texture on disk, a missing one, and a label.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        std::filesystem::create_directories(folder.Path() / "Textures");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (folder.Path() / "Textures" / "wide.png").string().c_str()), 0);
        SDL_FreeSurface(surface);
        resources.AddRoot(folder.Path());
    }

    TemporaryFolder folder{"bopper-render"};
    Resources resources;
};

TEST_F(OffscreenTest, PixelsShowSpritesPlaceholdersAndText) {
    World world;
    OffscreenTarget target(200, 200);
    ASSERT_TRUE(target.IsValid());
    FrameRenderer frames(world.engine, target.Renderer(), resources, 200, 200);
    world.Add("Red", kWide, {-2.0f, -4.0f, 0.0f});  // pixels 40..80 across, 160..180 down
    const Sprite missing{"Missing", "Textures/nothing", {0, 0, 100, 100}};
    world.Add("Missing", missing, {3.0f, 2.0f, 0.0f});  // pixels 150..170 across, 50..70 down
    SceneObject& root = world.engine.GetSceneManager().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& label = root.CreateChild("Label");
    auto& rect = label.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.9f};
    rect.sizeDelta = {1800.0f, 150.0f};
    auto& text = label.AddComponent<Text>();
    text.text = "HELLO";
    text.color = Color::White();
    text.fontSize = 120;

    LogCapture log;
    world.engine.StepFrame();
    const auto red = target.PixelAt(60, 170);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(target.PixelAt(20, 170).b, 255);  // the camera's background around it
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "missing texture 'Textures/nothing'"));
    int magenta = 0;
    for (int x = 150; x < 170; ++x) {
        const auto p = target.PixelAt(x, 60);
        magenta += p.r == 255 && p.g == 0 && p.b == 255;
    }
    EXPECT_GT(magenta, 5);
    if (frames.Backend().FontPath().empty()) GTEST_SKIP() << "no font on this machine";
    int bright = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 5; y < 35; ++y) {
            const auto p = target.PixelAt(x, y);
            bright += p.r > 200 && p.g > 200 && p.b > 200;
        }
    }
    EXPECT_GT(bright, 20);  // the letters, white on blue near the top

    // The error is said once, not every frame.
    world.engine.StepFrame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(OffscreenTest, TextNeverSpillsOutOfItsBox) {
    World world;
    OffscreenTarget target(480, 270);  // a quarter of the reference canvas
    ASSERT_TRUE(target.IsValid());
    FrameRenderer frames(world.engine, target.Renderer(), resources, 480, 270);
    if (frames.Backend().FontPath().empty()) GTEST_SKIP() << "no font on this machine";
    SceneObject& root = world.engine.GetSceneManager().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& label = root.CreateChild("Label");
    auto& rect = label.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {800.0f, 120.0f};  // pixels 140..340 across, 120..150 down
    auto& text = label.AddComponent<Text>();
    text.color = Color::White();
    text.fontSize = 100;

    // Many words (more lines than fit), and one word far wider than the box.
    for (const char* words : {"A title far too long for the card it is written on, in big letters",
                              "Supercalifragilisticexpialidocious"}) {
        text.text = words;
        world.engine.StepFrame();
        int inside = 0, outside = 0;
        for (int y = 0; y < 270; ++y) {
            for (int x = 0; x < 480; ++x) {
                const auto p = target.PixelAt(x, y);
                const bool bright = p.r > 128 && p.g > 128;
                const bool in = x >= 139 && x <= 341 && y >= 119 && y <= 151;
                (in ? inside : outside) += bright;
            }
        }
        EXPECT_GT(inside, 50) << words;
        EXPECT_EQ(outside, 0) << words;
    }
}

// Hears its object's renderer come into and leave the cameras' views.
struct SeenLog : Component {
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

TEST(RenderListTest, ARendererTellsItsObjectWhenItEntersAndLeavesTheView) {
    World world;
    SpriteRenderer& renderer = world.Add("A", kWide, {0.0f, 0.0f, 0.0f});
    auto& seen = renderer.GetSceneObject().AddComponent<SeenLog>();
    seen.SetEnabled(false);  // told all the same
    EXPECT_FALSE(renderer.IsSeenByCamera());
    world.list.Build(world.engine, 200, 200);
    EXPECT_TRUE(renderer.IsSeenByCamera());
    world.list.Build(world.engine, 200, 200);  // still in view: nothing new
    EXPECT_EQ(seen.heard, (std::vector<std::string>{"visible"}));

    // Just outside the view's right edge (x 5), then with one corner back inside.
    renderer.GetTransform().localPosition = {6.01f, 0.0f, 0.0f};
    world.list.Build(world.engine, 200, 200);
    EXPECT_FALSE(renderer.IsSeenByCamera());
    renderer.GetTransform().localPosition = {5.9f, 0.0f, 0.0f};
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(seen.heard, (std::vector<std::string>{"visible", "invisible", "visible"}));

    // A layer the camera does not show is never seen.
    world.camera->cullingMask = ~Camera::LayerBit(3);
    renderer.GetSceneObject().layer = 3;
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(seen.heard.back(), "invisible");
    world.camera->cullingMask = ~0u;

    // Disabled, it reads unseen at once without a call; drawn again, it is seen again.
    world.list.Build(world.engine, 200, 200);
    seen.heard.clear();
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsSeenByCamera());
    world.list.Build(world.engine, 200, 200);
    EXPECT_TRUE(seen.heard.empty());
    renderer.SetEnabled(true);
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(seen.heard, (std::vector<std::string>{"visible"}));
}

TEST(RenderListTest, AListenerMayDestroyTheObjectItIsToldAbout) {
    World world;
    struct Destroyer : Component {
        void OnBecameVisible() override { GetSceneManager().DestroyImmediate(GetSceneObject()); }
    };
    SpriteRenderer& a = world.Add("A", kWide, {0.0f, 0.0f, 0.0f});
    a.GetSceneObject().AddComponent<Destroyer>();
    auto& after = a.GetSceneObject().AddComponent<SeenLog>();
    (void)after;
    SpriteRenderer& b = world.Add("B", kWide, {1.0f, 0.0f, 0.0f});
    auto& other = b.GetSceneObject().AddComponent<SeenLog>();
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(other.heard, (std::vector<std::string>{"visible"}));
}

TEST(RenderListTest, TheFlatAmbientColourTintsTheWorldAndTheSkyFillsTheBackground) {
    World world;
    SpriteRenderer& renderer = world.Add("A", kWide, {0.0f, 0.0f, 0.0f});
    renderer.color = {1.0f, 0.5f, 1.0f, 0.8f};
    RenderSettings& settings = world.engine.GetRenderables().settings;
    struct Case {
        AmbientMode mode;
        Color light;
        float intensity;
        Color expected;
    };
    for (const Case& c : {Case{AmbientMode::Skybox, {0.2f, 0.2f, 0.2f, 1.0f}, 1.0f, {1.0f, 0.5f, 1.0f, 0.8f}},
                          Case{AmbientMode::Trilight, {0.2f, 0.2f, 0.2f, 1.0f}, 1.0f, {1.0f, 0.5f, 1.0f, 0.8f}},
                          Case{AmbientMode::Flat, {0.5f, 1.0f, 0.25f, 0.1f}, 1.0f, {0.5f, 0.5f, 0.25f, 0.8f}},
                          Case{AmbientMode::Flat, {0.6f, 0.2f, 0.5f, 1.0f}, 2.0f, {1.0f, 0.2f, 1.0f, 0.8f}}}) {
        settings.ambientMode = c.mode;
        settings.ambientLight = c.light;
        settings.ambientIntensity = c.intensity;
        const Color got = world.Built(renderer).color;
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }

    world.list.Build(world.engine, 200, 200);
    ASSERT_EQ(world.list.Commands().front().kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(world.list.Commands()[1].source, &renderer);  // no sky: the world right after the clear
    settings.skybox = &kWide;
    world.list.Build(world.engine, 200, 200);
    const DrawCommand& sky = world.list.Commands()[1];
    EXPECT_EQ(sky.kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(sky.source, world.camera);
    EXPECT_EQ(sky.sprite, &kWide);
    EXPECT_FLOAT_EQ(sky.Bounds().width, 200.0f);
    EXPECT_FLOAT_EQ(sky.Bounds().height, 200.0f);
    EXPECT_EQ(world.list.Commands()[2].source, &renderer);
    // A camera drawn over the others keeps what is there: no sky of its own.
    world.camera->clearBackground = false;
    world.list.Build(world.engine, 200, 200);
    EXPECT_EQ(world.list.Commands().front().source, &renderer);
}

}  // namespace
}  // namespace bopper
