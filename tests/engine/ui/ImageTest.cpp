// Image: the fill fraction stays within 0 to 1 whatever it is given; the native size is the sprite's.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace bopper {
namespace {

// Each test builds its own headless engine and one object with an Image, then checks the exact
// values kept after ordinary and awkward input.
TEST(ImageTest, FillAmountIsClamped) {
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    Image& bar = engine.GetSceneManager().CreateObject("HealthBar").AddComponent<Image>();
    EXPECT_EQ(bar.FillAmount(), 1.0f);

    constexpr float inf = std::numeric_limits<float>::infinity();
    // Pairs of given and kept values; the infinities go to the nearer end, like any other value
    // out of range.
    const std::pair<float, float> cases[] = {{0.296f, 0.296f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
                                             {1.5f, 1.0f},     {inf, 1.0f},  {-inf, 0.0f}};
    for (const auto& [given, kept] : cases) {
        bar.SetFillAmount(given);
        EXPECT_EQ(bar.FillAmount(), kept) << given;
    }
    // Clamping is silent, infinities included. This has to be checked before the NaN below, which
    // does log a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // A middle value, so that keeping it can be told apart from a reset to 0 or 1 when NaN is
    // refused.
    bar.SetFillAmount(0.5f);
    bar.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.FillAmount(), 0.5f);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[Image] | SetFillAmount | HealthBar"));
}

TEST(ImageTest, NativeSizeIsTheSpritesPixelsOnPinnedAxes) {
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& object = engine.GetSceneManager().CreateObject("Icon");
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};  // stretched across, pinned vertically
    rect.sizeDelta = {-20.0f, 10.0f};
    Image& image = object.AddComponent<Image>();
    image.SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(rect.sizeDelta, (Vector2{-20.0f, 10.0f}));
    const Sprite sprite{"Icon", "Icons/atlas", {0, 0, 150, 120}};
    image.sprite = &sprite;
    // Only the pinned vertical axis takes the sprite's size, going from 10 to 120. The horizontal
    // anchors differ, so the width of 150 is ignored and the -20 stays.
    image.SetNativeSize();
    EXPECT_EQ(rect.sizeDelta, (Vector2{-20.0f, 120.0f}));
}

}  // namespace
}  // namespace bopper
