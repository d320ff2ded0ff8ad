// The notch fit of an interface bar: portrait and landscape insets from the engine's safe area.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "framework/DetectNotchScreen.h"

#include <gtest/gtest.h>

namespace {

using namespace GFramework::Notch;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::RectTransform;
using bopper::SafeArea;

// Checks how a bar's rectangle is rewritten from the gap between the screen size and the safe
// area. Each test sets the safe area, builds a bar with known position and size, then steps the
// engine, because the fit is worked out during a frame and not when the component is added. The
// safe area is static state shared by the whole process, so it is reset after each test; otherwise
// one test's cut-out would reach the next.
class DetectNotchScreenTest : public ::testing::Test {
protected:
    LogCapture log;
    bopper::Engine engine;

    void TearDown() override { SafeArea::ResetScreenSafeArea(); }
    // Orientation and offset are written after the component is added, so a test must call this
    // before it steps a frame. The four starting numbers all differ, which lets a test tell an
    // axis that was left alone from one that was rewritten.
    RectTransform& Bar(NotchScreenOrientaton orientation, float offsetY = 0.0f) {
        bopper::SceneObject& bar = engine.GetSceneManager().CreateObject("TopBar");
        auto& rect = bar.AddComponent<RectTransform>();
        rect.anchoredPosition = {7.0f, 3.0f};
        rect.sizeDelta = {200.0f, 80.0f};
        auto& notch = bar.AddComponent<DetectNotchScreen>();
        notch.GameOrientation = orientation;
        notch.offset.y = offsetY;
        return rect;
    }
};

TEST_F(DetectNotchScreenTest, APortraitBarMovesAndShrinksByAQuarterOfTheCutOutHeight) {
    struct Case {
        float safeHeight, offsetY, position, height;
    };
    // The first case has a cut-out of 2400 - 2300 = 100, a quarter of which is 25: the position is
    // -0.375 * 25 = -9.375 and the height -1.25 * 25 = -31.25. An offset of 15 joins the quarter
    // first, so 40 gives -15 and -50. Without a cut-out both become 0, not 3 and 80: the old
    // values are replaced, not added to.
    for (Case c : {Case{2300, 0, -9.375f, -31.25f}, Case{2400, 0, 0, 0}, Case{2300, 15, -15.0f, -50.0f}}) {
        SCOPED_TRACE(c.safeHeight);
        SafeArea::SetScreenSafeArea({0, 0, 1080, c.safeHeight}, {1080, 2400});
        RectTransform& rect = Bar(NotchScreenOrientaton::Portrait, c.offsetY);
        engine.StepFrame();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, c.position);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, c.height);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 7.0f);  // the other axis is left alone
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, 200.0f);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "TopBar ::screenSize:: (1080.000000, 2400.000000)"));
}

TEST_F(DetectNotchScreenTest, ALandscapeBarIsCentredAndNarrowedByTheCutOutWidth) {
    SafeArea::SetScreenSafeArea({60, 0, 2280, 1080}, {2400, 1080});
    RectTransform& rect = Bar(NotchScreenOrientaton::Landscape);
    engine.StepFrame();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f);
    // The screen is 2400 wide and the safe area 2280, so 120 is lost, 60 on either side. The whole
    // difference becomes the negative width, and x goes from 7 to 0.
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, -120.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 80.0f);
}

TEST_F(DetectNotchScreenTest, WithoutARectangleNothingChangesAndTheFitIsDoneOnce) {
    SafeArea::SetScreenSafeArea({0, 0, 1080, 2300}, {1080, 2400});
    engine.GetSceneManager().CreateObject("Plain").AddComponent<DetectNotchScreen>();
    RectTransform& rect = Bar(NotchScreenOrientaton::Portrait);
    engine.StepFrame();
    // A second fit would see a cut-out of 400 and give -0.375 * 100 = -37.5, so the unchanged
    // -9.375 proves that the later frame did not fit again.
    SafeArea::SetScreenSafeArea({0, 0, 1080, 2000}, {1080, 2400});
    engine.StepFrame();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -9.375f);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Plain ::areaSafe:: (1080.000000, 2300.000000)"));
}

}  // namespace
