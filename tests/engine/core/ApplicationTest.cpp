// Application: the system language from the locale, and OpenURL through the platform.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bopper {
namespace {

TEST(Application, LanguageFromLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"}, {"fr_FR", "French"},          {"de", "German"},
        {"pt_BR.utf8", "Portuguese"}, {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"},
        {"C", "English"},           {"POSIX", "English"},         {"C.UTF-8", "English"},
        {"xx_YY", "Unknown"},       {"", "Unknown"},              {"sr_RS@latin", "SerboCroatian"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(Application::LanguageFromLocale(locale), language) << locale;
    }
}

TEST(Application, OpenURLIsLoggedAndHandedToThePlatform) {
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine(platform);
    engine.GetApplication().OpenURL("https://example.org/rate");
    engine.GetApplication().OpenURL("");
    EXPECT_THAT(platform.OpenedUrls(), ::testing::ElementsAre("https://example.org/rate"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Application] | OpenURL | https://example.org/rate"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Application, QuitStopsRunAfterTheCurrentFrame) {
    struct Quitter : Component {
        void Update() override {
            if (GetTime().frameCount == 5) GetEngine().GetApplication().Quit();
        }
    };
    Engine engine;
    engine.GetSceneManager().CreateObject("q").AddComponent<Quitter>();
    engine.Run();
    EXPECT_EQ(engine.GetTime().frameCount, 5);
}

}  // namespace
}  // namespace bopper
