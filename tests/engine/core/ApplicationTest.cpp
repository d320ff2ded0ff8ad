// Application: the system language from the locale, and OpenURL through the platform for web addresses only.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace bopper {
namespace {

// The language part decides and what follows a dot or an at sign does not matter: "pt_BR.utf8"
// gives Portuguese and "sr_RS@latin" gives SerboCroatian. Chinese is the exception where the
// region counts, CN for simplified and TW for traditional. "C" and "POSIX" count as English, while
// an empty or unlisted locale gives "Unknown".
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

// The empty address is the refused half of the pair: it never reaches the platform and accounts
// for the single warning, while the accepted address is logged at the plain Log level.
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

// Only web addresses reach the platform: another scheme could start any handler of the system.
TEST(Application, OpenURLOpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/rate", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://example.org?id=com.bopper.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.bopper.game", false},
        {"ftp://example.org", false},
        {"mailto:someone@example.org", false},
        {"httpsx://example.org", false},
        {"https:/example.org", false},
        {"https://", false},
        {"http:///path", false},
        {" https://example.org", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Log, platform and engine are new for each row, so the opened count is 0 or 1 and a
        // warning can only come from this row's address.
        LogCapture log;
        HeadlessPlatform platform;
        Engine engine(platform);
        // The check is tested by itself and again through OpenURL, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(Application::IsWebAddress(c.url), c.opened);
        engine.GetApplication().OpenURL(c.url);
        EXPECT_EQ(platform.OpenedUrls().size(), c.opened ? 1u : 0u);
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning,
                                        "[Application] | OpenURL | only http and https addresses are opened; refused '"),
                  !c.opened);
    }
}

// The newline comes out as '?' in the message, which keeps the refusal on one line; otherwise the
// text after it would look like a log entry of its own.
TEST(Application, ARefusedAddressCannotBreakTheLogLine) {
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine(platform);
    engine.GetApplication().OpenURL("evil:\nERROR fake line");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Application] | OpenURL | only http and https addresses are opened; "
                                                "refused 'evil:?ERROR fake line'"));
}

// Quit is called inside the Update of frame 5 and the count is still 5 once Run returns, so no
// sixth frame was begun. Run is given no frame limit here, so a Quit without effect would leave
// the test hanging.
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

// The start-up's offline check: only an interface other than loopback that is up, running and
// has an address makes the network reachable.
TEST(Application, TheNetworkIsReachableThroughAnInterfaceOtherThanLoopback) {
    using I = Application::NetworkInterface;
    // After the name, the fourth value marks a loopback interface and the last one says whether it
    // has an address.
    const I loopback{"lo", true, true, true, true};
    const I wired{"eth0", true, true, false, true};
    EXPECT_EQ(Application::ReachabilityOf({}), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::ReachabilityOf({loopback}), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::ReachabilityOf({loopback, wired}), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Each variant of eth0 lacks exactly one of the three conditions, so every condition is shown
    // to be necessary by itself. The failure text prints up and then running: "11" means the
    // variant without an address.
    for (I down : {I{"eth0", false, true, false, true}, I{"eth0", true, false, false, true}, I{"eth0", true, true, false, false}})
        EXPECT_EQ(Application::ReachabilityOf({loopback, down}), NetworkReachability::NotReachable) << down.up << down.running;
    // This machine lists its loopback interface as one.
    const auto interfaces = Application::NetworkInterfaces();
    const auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const I& i) { return i.name == "lo"; });
    // Stops the test when no interface is called "lo", because the next line would dereference the
    // end iterator.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_TRUE(lo->loopback);
}

}  // namespace
}  // namespace bopper
