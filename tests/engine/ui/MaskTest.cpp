// Mask: the clip of an element is the overlap of the masks above it, and points outside it miss.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Canvas > Panel (mask 0..1000 × 0..600) > List (mask 200..1200 × 100..500) > Card (no mask).
class MaskTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& root = scenes.CreateObject("Canvas");
    SceneObject& panel = scenes.CreateObject("Panel", &root);
    SceneObject& list = scenes.CreateObject("List", &panel);
    SceneObject& card = scenes.CreateObject("Card", &list);
    Mask& panelMask = panel.AddComponent<Mask>();
    Mask& listMask = list.AddComponent<Mask>();

    MaskTest() {
        root.AddComponent<Canvas>();
        Place(panel, {0, 0}, {1000, 600});
        Place(list, {200, 100}, {1000, 400});
        Place(card, {-100, -100}, {2000, 2000});
    }

    // Lower-left corner relative to the parent's.
    static void Place(SceneObject& object, Vector2 corner, Vector2 size) {
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = corner;
        rect.sizeDelta = size;
    }
};

TEST_F(MaskTest, ClipIsTheOverlapOfTheEnabledMasksAbove) {
    Rect clip;
    ASSERT_TRUE(Mask::ClipRect(card, clip));
    EXPECT_EQ(clip, (Rect{200, 100, 800, 400}));
    ASSERT_TRUE(Mask::ClipRect(list, clip));  // its own mask counts
    EXPECT_EQ(clip, (Rect{200, 100, 800, 400}));

    listMask.SetEnabled(false);
    ASSERT_TRUE(Mask::ClipRect(card, clip));
    EXPECT_EQ(clip, (Rect{0, 0, 1000, 600}));

    panelMask.SetEnabled(false);
    clip = {1, 2, 3, 4};
    EXPECT_FALSE(Mask::ClipRect(card, clip));
    EXPECT_EQ(clip, (Rect{1, 2, 3, 4}));  // untouched
    EXPECT_FALSE(Mask::ClipRect(root, clip));

    // Masks that do not overlap let nothing through.
    panelMask.SetEnabled(true);
    listMask.SetEnabled(true);
    list.GetComponent<RectTransform>()->anchoredPosition = {1500, 0};
    ASSERT_TRUE(Mask::ClipRect(card, clip));
    EXPECT_EQ(clip.width * clip.height, 0.0f);
    EXPECT_FALSE(Mask::IsVisibleThroughMasks(card, {1000, 300}));
}

TEST_F(MaskTest, PointsOutsideTheClipMiss) {
    const std::pair<Vector2, bool> cases[] = {
        {{500, 300}, true},   {{200, 100}, true},  {{1000, 500}, true},  // inside, on both corners
        {{100, 300}, false},  {{1100, 300}, false},                      // inside one mask only
        {{500, 550}, false},  {{-50, -50}, false}, {{1500, 300}, false},
    };
    for (const auto& [point, visible] : cases) {
        EXPECT_EQ(Mask::IsVisibleThroughMasks(card, point), visible) << point.x << ", " << point.y;
    }
    // An element under no mask is seen everywhere.
    SceneObject& free = scenes.CreateObject("Free", &root);
    EXPECT_TRUE(Mask::IsVisibleThroughMasks(free, {5000, 5000}));
}

}  // namespace
}  // namespace bopper
