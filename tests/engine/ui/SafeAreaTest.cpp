// SafeArea: a notched screen's safe area becomes anchors of the canvas, and follows changes.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

// A landscape phone of 2400 × 1080 pixels.
class SafeAreaTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& root = engine.GetSceneManager().CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    SceneObject& bar = engine.GetSceneManager().CreateObject("TopBar", &root);
    RectTransform& rect = bar.AddComponent<RectTransform>();

    SafeAreaTest() {
        SafeArea::ResetScreenSafeArea();
        canvas.screenSize = {2400, 1080};
    }
    ~SafeAreaTest() override { SafeArea::ResetScreenSafeArea(); }

    // The rectangle in screen pixels.
    Rect InPixels() const {
        const Rect r = rect.CanvasRect();
        const float s = canvas.ScaleFactor();
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }
};

TEST_F(SafeAreaTest, FitsTheNotchedScreenAndFollowsChanges) {
    bar.AddComponent<SafeArea>();
    ExpectRect(InPixels(), {0, 0, 2400, 1080});

    // A notch of 132 pixels on the left, rounded corners on the right, a home bar of 63 at the bottom.
    SafeArea::SetScreenSafeArea({132, 63, 2400 - 132 - 100, 1080 - 63}, {2400, 1080});
    engine.StepFrame();
    EXPECT_NEAR(rect.anchorMin.x, 132.0f / 2400, 1e-6f);
    EXPECT_NEAR(rect.anchorMin.y, 63.0f / 1080, 1e-6f);
    EXPECT_NEAR(rect.anchorMax.x, 2300.0f / 2400, 1e-6f);
    EXPECT_NEAR(rect.anchorMax.y, 1.0f, 1e-6f);
    ExpectRect(InPixels(), {132, 63, 2168, 1017});

    // Turned the other way up: the notch moves to the right.
    SafeArea::SetScreenSafeArea({100, 63, 2400 - 132 - 100, 1080 - 63}, {2400, 1080});
    engine.StepFrame();
    ExpectRect(InPixels(), {100, 63, 2168, 1017});

    SafeArea::ResetScreenSafeArea();
    engine.StepFrame();
    ExpectRect(InPixels(), {0, 0, 2400, 1080});
}

TEST_F(SafeAreaTest, AreaIsCutToTheScreenAndBadOnesAreRefused) {
    SafeArea::SetScreenSafeArea({-50, 0, 1250, 2000}, {2400, 1080});
    const Rect cut = SafeArea::NormalizedSafeArea();
    ExpectRect(cut, {0, 0, 0.5f, 1});

    SafeArea::SetScreenSafeArea({0, 0, 100, 100}, {0, 1080});
    SafeArea::SetScreenSafeArea({3000, 0, 100, 100}, {2400, 1080});
    SafeArea::SetScreenSafeArea({0, 0, -10, 100}, {2400, 1080});
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(SafeArea::NormalizedSafeArea(), cut);

    // A safe area component on an object without a rectangle says so once.
    SceneObject& loose = engine.GetSceneManager().CreateObject("Loose", &root);
    loose.AddComponent<SafeArea>();
    engine.RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[SafeArea] | Fit | Loose | no RectTransform"));
}

}  // namespace
}  // namespace bopper
