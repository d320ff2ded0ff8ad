// Image: the fill fraction stays within 0 to 1 whatever it is given.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace bopper {
namespace {

TEST(ImageTest, FillAmountIsClamped) {
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    Image& bar = engine.GetSceneManager().CreateObject("HealthBar").AddComponent<Image>();
    EXPECT_EQ(bar.FillAmount(), 1.0f);

    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{0.296f, 0.296f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
                                             {1.5f, 1.0f},     {inf, 1.0f},  {-inf, 0.0f}};
    for (const auto& [given, kept] : cases) {
        bar.SetFillAmount(given);
        EXPECT_EQ(bar.FillAmount(), kept) << given;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    bar.SetFillAmount(0.5f);
    bar.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.FillAmount(), 0.5f);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[Image] | SetFillAmount | HealthBar"));
}

}  // namespace
}  // namespace bopper
