// ScrollRect: the position kept within the content, dragging, the wheel, the glide coming to rest
// and content no taller than the view.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace bopper {
namespace {

// A 400 × 300 view over content 1000 high (700 to scroll), pinned to the view's top edge.
class ScrollRectTest : public ::testing::Test {
protected:
    LogCapture log;
    std::vector<float> changes;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& root = engine.GetSceneManager().CreateObject("Canvas");
    SceneObject& view = engine.GetSceneManager().CreateObject("SongList", &root);
    SceneObject& list = engine.GetSceneManager().CreateObject("Content", &view);
    RectTransform& viewRect = view.AddComponent<RectTransform>();
    RectTransform& content = list.AddComponent<RectTransform>();
    ScrollRect* scroll = nullptr;

    ScrollRectTest() {
        root.AddComponent<Canvas>();
        viewRect.sizeDelta = {400, 300};
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 1000};
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->onValueChanged.Add(
            Delegate<void(float)>::FromCallable(this, "changed", [this](float p) { changes.push_back(p); }));
    }

    // Drags from the middle of the view by `perFrame` canvas units each frame for `frames` frames.
    void DragOverFrames(float perFrame, int frames) {
        ASSERT_TRUE(scroll->BeginDrag({0, 540}));
        for (int i = 1; i <= frames; ++i) {
            scroll->Drag({0, 540 + perFrame * static_cast<float>(i)});
            engine.StepFrame();
        }
        scroll->EndDrag();
    }
};

TEST_F(ScrollRectTest, PositionIsKeptWithinTheContent) {
    EXPECT_EQ(scroll->ScrollRange(), 700.0f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    const std::pair<float, float> cases[] = {{0.5f, 350}, {0, 700}, {-1, 700}, {2, 0}, {0.25f, 525}};
    for (const auto& [position, offset] : cases) {
        scroll->SetVerticalNormalizedPosition(position);
        EXPECT_FLOAT_EQ(scroll->ContentOffset(), offset) << position;
        EXPECT_FLOAT_EQ(content.anchoredPosition.y, offset) << position;  // pinned to the top: the same number
    }
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0, 1, 0.25f}));  // -1 left it at 0: no change

    scroll->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 525);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[ScrollRect] | SetVerticalNormalizedPosition | SongList"));

    content.anchoredPosition.y = 900;  // moved by code past the bottom
    engine.StepFrame();
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 700);
    EXPECT_EQ(changes.back(), 0.0f);
}

TEST_F(ScrollRectTest, ContentFollowsThePointerWithinItsEdges) {
    ASSERT_TRUE(scroll->BeginDrag({200, 100}));
    const std::pair<float, float> cases[] = {{250, 150}, {-500, 0}, {2000, 700}, {3000, 700}, {400, 300}};
    for (const auto& [pointerY, offset] : cases) {
        scroll->Drag({200, pointerY});
        EXPECT_FLOAT_EQ(scroll->ContentOffset(), offset) << pointerY;
    }
    scroll->EndDrag();
    scroll->Drag({200, 100});  // after the drag the pointer no longer moves it
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 300);
    EXPECT_EQ(changes.size(), 4u);  // 3000 changed nothing
}

TEST_F(ScrollRectTest, WheelMovesByAStepPerNotch) {
    scroll->Scroll(-1);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 60);
    scroll->Scroll(-2.5f);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 210);
    scroll->Scroll(5);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 0);
    scroll->Scroll(-100);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 700);
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ScrollRectTest, GlideAfterReleaseSlowsToAStop) {
    DragOverFrames(4, 10);  // 240 units per second
    const float released = scroll->ContentOffset();
    ASSERT_FLOAT_EQ(released, 40);
    const float releaseSpeed = scroll->Velocity();
    EXPECT_GT(releaseSpeed, 100.0f);
    float speed = releaseSpeed;
    int frames = 0;
    for (; scroll->Velocity() != 0.0f && frames < 600; ++frames) {
        engine.StepFrame();
        EXPECT_LE(scroll->Velocity(), speed);
        speed = scroll->Velocity();
    }
    EXPECT_LT(frames, 600);
    const float rest = scroll->ContentOffset();
    engine.RunFrames(10);
    EXPECT_EQ(scroll->ContentOffset(), rest);

    // Frame by frame the speed falls by decelerationRate per second: a geometric series, less
    // the tail below the resting speed.
    const double dt = 1.0 / 60.0;
    const double factor = std::pow(static_cast<double>(scroll->decelerationRate), dt);
    EXPECT_NEAR(rest - released, releaseSpeed * dt / (1.0 - factor), 1.0);
}

TEST_F(ScrollRectTest, GlideStopsAtTheEdgeAndNotWithoutInertia) {
    scroll->SetContentOffset(600);
    DragOverFrames(8, 5);
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 700);
    EXPECT_EQ(scroll->Velocity(), 0.0f);

    scroll->inertia = false;
    scroll->SetContentOffset(0);
    DragOverFrames(8, 5);
    EXPECT_EQ(scroll->Velocity(), 0.0f);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 40);
}

TEST_F(ScrollRectTest, ContentNoTallerThanTheViewDoesNotScroll) {
    content.sizeDelta.y = 300;
    EXPECT_FALSE(scroll->CanScroll());
    EXPECT_FALSE(scroll->BeginDrag({0, 0}));
    scroll->Scroll(-3);
    EXPECT_EQ(scroll->ContentOffset(), 0.0f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    content.anchoredPosition.y = 50;
    engine.StepFrame();
    EXPECT_EQ(scroll->ContentOffset(), 0.0f);  // back at the top
    EXPECT_TRUE(changes.empty());

    // A list scrolled to its end that loses items stays at its new end.
    content.sizeDelta.y = 1000;
    scroll->SetVerticalNormalizedPosition(0);
    content.sizeDelta.y = 500;
    engine.StepFrame();
    EXPECT_FLOAT_EQ(scroll->ContentOffset(), 200);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
}

}  // namespace
}  // namespace bopper
