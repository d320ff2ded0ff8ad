// Canvas scaling and rectangle layout: anchors, pivot, size and nesting.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Sets anchors, pivots and sizes on rectangles under a canvas and compares the resulting
// rectangles, within a small tolerance for float rounding. The canvas turns a screen size into a
// scale and a size in its own units, and each child is placed from its parent's rectangle, so an
// error in a parent shows up in its children. RectInParent measures from the parent's lower-left
// corner, while CanvasRect adds the offsets of the parents.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& root = scenes.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();

    RectTransform& AddRect(const char* name, SceneObject& parent) {
        return scenes.CreateObject(name, &parent).AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // With a 1920 × 1080 reference, 2400 × 1080 has a width ratio of 1.25 and a height ratio of 1.
    // Match 0 takes the width, match 1 the height, and 0.5 gives sqrt(1.25) = 1.118034. The ratios
    // blend geometrically: 3840 × 540 gives 2 and 0.5, which cancel to 1. A zero width falls back
    // to 1.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},   {{3840, 2160}, 0.5f, 2.0f},   {{2400, 1080}, 0.0f, 1.25f},
        {{2400, 1080}, 1.0f, 1.0f},   {{3840, 540}, 0.5f, 1.0f},    {{2400, 1080}, 0.5f, 1.118034f},
        {{0, 1080}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        canvas.screenSize = c.screen;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas.screenSize = {2400, 1080};
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.Size().x, 2400.0f, 1e-3f);
    EXPECT_NEAR(canvas.Size().y, 1080.0f, 1e-3f);
    canvas.screenSize = {0, 0};
    EXPECT_EQ(canvas.Size(), canvas.referenceResolution);
}

TEST_F(RectTransformTest, PinnedAndStretchedRectangles) {
    RectTransform& panel = AddRect("Panel", root);
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {-100, -100};  // 50 inside every edge
    ExpectRect(panel.CanvasRect(), {50, 50, 1820, 980});

    RectTransform& button = AddRect("Button", panel.GetSceneObject());
    button.anchorMin = button.anchorMax = {1, 0};  // bottom-right corner of the panel
    button.pivot = {1, 0};
    button.sizeDelta = {200, 80};
    button.anchoredPosition = {-10, 20};
    EXPECT_EQ(button.Size(), (Vector2{200, 80}));
    // The anchor is at x = 1820, the panel's right edge. Moving by -10 puts the pivot at 1810, and
    // a right-hand pivot leaves the left edge at 1810 - 200 = 1610. The panel's own offset of 50
    // then gives 1660 and 70 on the canvas.
    ExpectRect(button.RectInParent(), {1610, 20, 200, 80});
    ExpectRect(button.CanvasRect(), {1660, 70, 200, 80});

    // The canvas's own rectangle is the screen, whatever its fields say.
    RectTransform& rootRect = root.AddComponent<RectTransform>();
    rootRect.sizeDelta = {5, 5};
    ExpectRect(rootRect.CanvasRect(), {0, 0, 1920, 1080});
}

TEST_F(RectTransformTest, KnobFollowsItsAnchorsAlongTheBar) {
    RectTransform& bar = AddRect("Bar", root);
    bar.sizeDelta = {600, 20};
    RectTransform& knob = AddRect("Knob", bar.GetSceneObject());
    knob.sizeDelta = {40, 40};
    const float fill = 0.296f;
    knob.anchorMin = knob.anchorMax = {1 - fill, 0};
    // The anchor lies at 0.704 * 600 = 422.4 along the bar, and the centred pivot takes off half
    // the knob's 40, both across and down.
    ExpectRect(knob.RectInParent(), {0.704f * 600 - 20, -20, 40, 40});
}

TEST_F(RectTransformTest, OutsideACanvasTheParentIsEmpty) {
    SceneObject& loose = scenes.CreateObject("Loose");
    RectTransform& rect = AddRect("Child", loose);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {10, 10};
    // The parent counts as 0 × 0, so stretching adds nothing and the size is sizeDelta alone,
    // centred on the origin.
    ExpectRect(rect.CanvasRect(), {-5, -5, 10, 10});
}

}  // namespace
}  // namespace bopper
