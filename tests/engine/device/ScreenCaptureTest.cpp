// Screen capture: the renderer's frame as the scene stands, read back and encoded as JPEG; none,
// said once in the log, when nothing draws the engine's frames.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/ScreenCapture.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/web/WebImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace bopper {
namespace {

// Captures the engine's current picture and checks its size, raw pixels and JPEG form. This stage
// holds a headless engine with one camera, whose plain background fills the picture with a known
// colour. A capture needs a FrameRenderer alive for that engine, and tests create one over an
// offscreen target when they want a picture. The member order matters, since the engine is built
// on the platform declared before it.
struct Stage {
    HeadlessPlatform platform;
    Engine engine{platform};
    Resources resources;
    Camera* camera = nullptr;
    Stage() {
        SceneObject& object = engine.GetSceneManager().CreateObject("Camera");
        object.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = &object.AddComponent<Camera>();
        camera->backgroundColor = {0.8f, 0.1f, 0.1f, 1.0f};
    }
};

TEST(ScreenCapture, ReadsTheSceneAsItStandsNowAndEncodesItAsJpeg) {
    Stage stage;
    OffscreenTarget target(64, 48);
    ASSERT_TRUE(target.IsValid());
    FrameRenderer frames(stage.engine, target.Renderer(), stage.resources, 64, 48);
    stage.engine.StepFrame();
    // Changed after the frame was drawn: the capture shows it all the same.
    stage.camera->backgroundColor = {0.1f, 0.2f, 0.9f, 1.0f};

    std::optional<Screenshot> shot = ScreenCapture::Capture(stage.engine);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 64);
    EXPECT_EQ(shot->height, 48);
    // Four bytes per pixel with no padding between rows: 64 × 48 × 4 = 12288.
    ASSERT_EQ(shot->pixels.size(), 64u * 48u * 4u);
    // 0.1 × 255 = 25.5 rounds to 26, and the blue 0.9 × 255 = 229.5 rounds to 230. The first
    // frame's red would have been 204.
    EXPECT_EQ(shot->pixels[0], 26);  // 0.1 of 255, the new background
    EXPECT_EQ(shot->pixels[2], 230);

    const std::string jpeg = shot->EncodeJpeg(90);
    ASSERT_GT(jpeg.size(), 4u);
    // A JPEG stream opens with the bytes FF D8 and closes with FF D9, so both ends together show
    // it is not cut short.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    std::string why;
    std::optional<WebImage> back = WebImage::Decode(jpeg, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 64);
    EXPECT_EQ(back->height, 48);
    // Row 24, column 32: (24 × 64 + 32) × 4 = 6272 is the offset of that pixel's red byte.
    const std::size_t middle = (24u * 64u + 32u) * 4u;
    // JPEG is lossy, so the decoded channels may differ by up to 6.
    EXPECT_LE(std::abs(back->pixels[middle] - 26), 6);
    EXPECT_LE(std::abs(back->pixels[middle + 1] - 51), 6);
    EXPECT_LE(std::abs(back->pixels[middle + 2] - 230), 6);
    EXPECT_EQ(ScreenCapture::CaptureJpeg(stage.engine).substr(0, 2), "\xFF\xD8");
}

TEST(ScreenCapture, WithoutARendererThereIsNoScreenAndTheLogSaysSo) {
    LogCapture log;
    Stage stage;
    EXPECT_FALSE(ScreenCapture::Capture(stage.engine));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "[ScreenCapture] | no screenshot: nothing draws this engine's frames"));
    {
        // The block limits the renderer's life; it is declared after its target and therefore
        // destroyed before it.
        OffscreenTarget target(8, 8);
        FrameRenderer frames(stage.engine, target.Renderer(), stage.resources, 8, 8);
        EXPECT_TRUE(ScreenCapture::Capture(stage.engine));
    }
    // The renderer gone, so is the screen.
    EXPECT_EQ(ScreenCapture::CaptureJpeg(stage.engine), "");
}

TEST(ScreenCapture, AnEmptyPictureIsNotEncoded) {
    LogCapture log;
    EXPECT_EQ(Screenshot{}.EncodeJpeg(), "");
    // A 4 × 4 picture needs 64 bytes, so 10 must be refused rather than read past their end.
    Screenshot truncated{4, 4, std::vector<std::uint8_t>(10)};
    EXPECT_EQ(truncated.EncodeJpeg(), "");
    // One error for each refused picture.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace bopper
