// Our ad network's ads on the screen, on the headless platform: an interstitial is the placeholder
// advertisement with a 2 s countdown before its close button, closed by the button or the back key
// into the ad service's success callback; the banner is a strip at the bottom of the safe area,
// whatever position was asked for, and its clicks are reported.
#include "scenes/PlaceholderAdPresenter.h"
#include "ScreenInput.h"
#include "../services/AdRig.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "scenes/PlaceholderAd.h"
#include "services/AdsService.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Asks the ad service for interstitials and banners and checks what the presenter puts in the
// scene, how input closes or clicks it, and what comes back through callbacks, events and the log.
// The rig joins the service's network to the fixture's presenter, so SetUp must build it before
// the service is initialised. Time passes only as frames are run, and this rate turns seconds into
// frames, so it has to match the platform's.
constexpr int kFps = 60;

struct PlaceholderAdPresenterTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"ad-presenter"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    Engine engine{platform};
    ScreenInput hands{platform, engine};
    PlaceholderAdPresenter presenter{engine.GetSceneManager(), store};
    // Optional because it can be built only in SetUp, after the latency is stored and the asset
    // root added. It is declared after the presenter it points to, so it is destroyed first.
    std::optional<test::AdRig> rig;
    AdsService* ads = nullptr;
    int closed = 0;

    void SetUp() override {
        // Stored before the rig reads the settings: without a delay the few frames at the end of
        // SetUp are enough to get ads ready.
        settings->SetInt("ads.latencyMs", 0);
        resources.AddRoot(BOPPER_ASSETS);
        rig.emplace(engine, resources, settings.get(), &presenter);
        ads = &engine.GetSceneManager().CreateObject("Services").AddComponent<AdsService>();
        ads->Init();
        engine.RunFrames(3);
    }
    void TearDown() override {
        // The network holds a pointer to the presenter, which is taken back before the members are
        // destroyed.
        rig->network.SetPresenter(nullptr);
        // The screen's safe area is static, so one set by a test would otherwise carry over into
        // the next.
        SafeArea::ResetScreenSafeArea();
    }
    // Looks the ad up afresh on each call, since its object comes and goes. Null means no ad or no
    // such part, so callers that dereference it need an ad on the screen.
    SceneObject* AdPart(const std::string& path) {
        SceneObject* root = engine.GetSceneManager().Find("PlaceholderAd");
        return root ? root->FindChild(path) : nullptr;
    }
    // Rounds to the nearest frame, as cutting off could lose one when the product falls just
    // short: 0.3 s is 18 frames.
    void Seconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * kFps))); }
};

TEST_F(PlaceholderAdPresenterTest, AnInterstitialCountsDownTwoSecondsAndClosesIntoTheSuccessCallback) {
    struct Way {
        const char* what;
        std::function<void(PlaceholderAdPresenterTest&)> close;
    };
    const std::vector<Way> ways = {
        {"the close button after the countdown",
         [](PlaceholderAdPresenterTest& t) {
             // Stops at 1.8 s (108 frames) with the button still hidden, then goes on to 2.1 s
             // (126 frames). The margins on both sides keep the check from depending on the exact
             // frame at which the countdown ends.
             t.Seconds(PlaceholderAd::kInterstitialSeconds - 0.2);
             EXPECT_FALSE(t.AdPart("SafeArea/Close")->IsActiveInHierarchy());
             t.Seconds(0.3);
             // A failed ASSERT leaves only this lambda; the loop that called it goes on to its own
             // checks.
             ASSERT_TRUE(t.AdPart("SafeArea/Close")->IsActiveInHierarchy());
             EXPECT_EQ(t.AdPart("SafeArea/Countdown")->GetComponent<Text>()->text, "Thanks for watching");
             t.hands.Click(*t.AdPart("SafeArea/Close"));
         }},
        {"the back key during the countdown", [](PlaceholderAdPresenterTest& t) { t.hands.Press(Key::Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The counter runs on through both ways, so each is measured from its own start.
        const int before = closed;
        ads->ShowInterstitial([this] { ++closed; });
        // No frame is run in between: an ad that is ready shows within the call itself.
        ASSERT_NE(presenter.Showing(), nullptr);
        EXPECT_EQ(presenter.Showing()->AdKind(), PlaceholderAd::Kind::Interstitial);
        EXPECT_EQ(AdPart("SafeArea/Countdown")->GetComponent<Text>()->text, "Close in 2 s");
        EXPECT_EQ(AdPart("SafeArea/Personalised")->GetComponent<Text>()->text, "Not personalised");
        way.close(*this);
        engine.StepFrame();
        EXPECT_EQ(presenter.Showing(), nullptr);
        // Exactly one more: a callback that ran twice would fail here as well as one that never
        // came.
        EXPECT_EQ(closed, before + 1);
        // Closing the ad must leave the game running at normal speed.
        EXPECT_EQ(engine.GetTime().timeScale, 1.0);
        // The re-check has the next one ready.
        Seconds(AdsService::kInterstitialRecheckSeconds + 0.2);
    }
    // Nothing closes it by itself on the screen: the player does.
    ads->ShowInterstitial();
    // 1800 frames, far beyond the 2 s countdown.
    Seconds(30.0);
    EXPECT_NE(presenter.Showing(), nullptr);
}

TEST_F(PlaceholderAdPresenterTest, TheBannerIsAStripAtTheBottomOfTheSafeAreaAndItsClicksAreReported) {
    // A screen whose lowest 60 pixels are the system's.
    SafeArea::SetScreenSafeArea({0.0f, 60.0f, 1920.0f, 1020.0f}, {1920.0f, 1080.0f});
    // Loaded after the safe area is set, so the banner is laid out for this screen from the start.
    ads->LoadBannerAds();
    engine.RunFrames(3);
    SceneObject* banner = presenter.Banner();
    ASSERT_NE(banner, nullptr);
    SceneObject& strip = *banner->FindChild("SafeArea/Strip");
    const Rect r = strip.GetComponent<RectTransform>()->CanvasRect();
    const Rect safe = banner->FindChild("SafeArea")->GetComponent<RectTransform>()->CanvasRect();
    // Canvas units need not be screen pixels, so the strip is compared with the safe area's own
    // rectangle, and the 60 pixels below only have to come out above zero.
    EXPECT_FLOAT_EQ(r.y, safe.y);
    EXPECT_FLOAT_EQ(r.width, safe.width);
    EXPECT_GT(safe.y, 0.0f);
    // The count is static and may already hold clicks, so only the difference is checked.
    const int clicks = test::AdRig::Count("bannerads_click");
    hands.Click(strip);
    engine.StepFrame();
    EXPECT_EQ(test::AdRig::Count("bannerads_click"), clicks + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "BannerAdClickedEvent"));
    ads->HideBanner();
    // Hiding takes the banner away, so `banner` and `strip` must not be used from here on.
    // ShowBanner brings one back without another load call.
    EXPECT_EQ(presenter.Banner(), nullptr);
    ads->ShowBanner();
    EXPECT_NE(presenter.Banner(), nullptr);
}

}  // namespace
}  // namespace bopper
