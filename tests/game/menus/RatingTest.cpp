// The rating prompt: its two stored keys, when it stops being offered, and what each answer does
// (the analytics event, the store page from the remote configuration, opened only if it is a web
// address).
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "menus/GlobalDataManager.h"
#include "menus/Rating.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order of the members matters, since they are built from top to bottom and destroyed in
// reverse: the settings need the folder, the binding needs the settings, and the engine needs its
// platform. The recorder stands above the engine because the AnalyticManager in it is given a
// plain pointer to the recorder.
struct RatingTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"rating"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    AnalyticRecorder events;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& services = engine.GetSceneManager().CreateObject("Services");
    Rating* rating = nullptr;
    Button* rate5Star = nullptr;
    Button* rateUnder5Star = nullptr;
    Button* close = nullptr;

    void SetUp() override {
        services.AddComponent<AnalyticManager>().SetSink(&events);
        services.AddComponent<GlobalDataManager>();
        SceneObject& prompt = engine.GetSceneManager().CreateObject("Rating");
        // The prompt starts hidden, so Showing() turns true only through Open.
        prompt.SetActive(false);
        rate5Star = &prompt.CreateChild("Rate5Star").AddComponent<Button>();
        rateUnder5Star = &prompt.CreateChild("RateUnder5Star").AddComponent<Button>();
        close = &prompt.CreateChild("Close").AddComponent<Button>();
        rating = &prompt.AddComponent<Rating>();
        // The buttons are wired by hand, and this must be done before a test opens the prompt or
        // clicks.
        rating->_btnRate5Star = rate5Star;
        rating->_btnRateUnder5Star = rateUnder5Star;
        rating->_btnClose = close;
    }

    // The remote configuration as the start-up leaves it, with this store page.
    void UseStorePage(const std::string& url) {
        // One test calls this in a loop, so an existing FirebaseManager is reused instead of
        // adding a second one.
        FirebaseManager* firebase = services.GetComponent<FirebaseManager>();
        if (!firebase) firebase = &services.AddComponent<FirebaseManager>();
        // The address is pasted into the JSON text unescaped, so it must hold no quote or
        // backslash. The document has to be stored before Init, and Init has to run before the
        // GlobalDataManager takes the configuration over.
        settings->SetString("REMOTE_CONFIG_PREF", R"({"config":{"urlAndroidApp":")" + url + R"("}})");
        firebase->Init();
        GlobalDataManager::Instance()->SetFirebaseConfig();
    }
    bool Showing() const { return rating->GetSceneObject().IsActiveSelf(); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const FiredEvent& e : events.events) names.push_back(e.name);
        return names;
    }
};

// The offer ends after two openings even when the player never answers, and merely closing the
// prompt is not an answer.
TEST_F(RatingTest, OffersItselfForTwoOpeningsWithoutAnAnswer) {
    EXPECT_TRUE(Rating::IsRatable());
    EXPECT_EQ(Rating::ShowCount(), 0);

    rating->Open();
    EXPECT_TRUE(Showing());
    // The fallback of -1 tells a key that was never written from a stored 0. The count is already
    // 1 here, before the prompt is closed, so it is the opening that counts.
    EXPECT_EQ(settings->GetInt("RATING_SHOW_COUNT", -1), 1);
    EXPECT_TRUE(Rating::IsRatable());  // the first opening leaves it ratable

    close->Click();
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(Rating::IsRated());
    rating->Open();
    close->Click();
    EXPECT_EQ(Rating::ShowCount(), 2);
    EXPECT_FALSE(Rating::IsRatable());
    // Closing writes no rated key at all, not even a 0.
    EXPECT_FALSE(settings->HasKey("RATING_IS_RATED"));
    EXPECT_THAT(events.events, IsEmpty());
    EXPECT_THAT(platform.OpenedUrls(), IsEmpty());

    // Kept in the settings database, not only for this run.
    auto reopened = Settings::Open(folder.Path());
    // A second Settings on the same folder reads the count while the first is still open, so the
    // value must have been stored without waiting for a shutdown.
    EXPECT_EQ(reopened->GetInt("RATING_SHOW_COUNT", -1), 2);
}

// The prompt has been opened once, which alone would leave it ratable, so it is the rated flag
// that ends the offer here.
TEST_F(RatingTest, AnAnswerBelowFiveStarsAtTheFirstOpeningEndsItForGood) {
    rating->Open();
    rateUnder5Star->Click();

    EXPECT_FALSE(Showing());
    EXPECT_EQ(settings->GetInt("RATING_IS_RATED", -1), 1);
    EXPECT_TRUE(Rating::IsRated());
    EXPECT_FALSE(Rating::IsRatable());
    // This is an ASSERT because the next line indexes the first event, which would be out of
    // bounds if none had fired.
    ASSERT_THAT(EventNames(), ElementsAre("popup_rating_below5stars"));
    EXPECT_THAT(events.events[0].parameters, IsEmpty());
    EXPECT_THAT(platform.OpenedUrls(), IsEmpty());
}

TEST_F(RatingTest, FiveStarsOpensTheStorePageOfTheRemoteConfiguration) {
    UseStorePage("https://store.example.org/bopper?id=com.bopper.game");
    rating->Open();
    rate5Star->Click();

    EXPECT_FALSE(Showing());
    EXPECT_EQ(settings->GetInt("RATING_IS_RATED", -1), 1);
    EXPECT_FALSE(Rating::IsRatable());
    ASSERT_THAT(EventNames(), ElementsAre("popup_rating_5stars"));
    EXPECT_THAT(events.events[0].parameters, IsEmpty());
    EXPECT_THAT(platform.OpenedUrls(), ElementsAre("https://store.example.org/bopper?id=com.bopper.game"));
}

TEST_F(RatingTest, AStorePageThatIsNotAWebAddressIsNotOpenedButTheAnswerCounts) {
    for (const char* url : {"market://details?id=com.bopper.game", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(url);
        // Without this the flag from the round before would satisfy IsRated. The show count is not
        // reset, so the third round opens a prompt that has already been shown twice.
        settings->DeleteKey("RATING_IS_RATED");
        events.events.clear();
        log.Clear();
        UseStorePage(url);
        rating->Open();
        rate5Star->Click();
        EXPECT_FALSE(Showing());
        EXPECT_TRUE(Rating::IsRated());
        EXPECT_THAT(EventNames(), ElementsAre("popup_rating_5stars"));
        // The platform's list is not cleared between rounds, so an address opened in an earlier
        // round would show up here too.
        EXPECT_THAT(platform.OpenedUrls(), IsEmpty());
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[Application] | OpenURL | "));
    }
}

TEST_F(RatingTest, WithoutAnAnalyticsBackEndTheAnswersStillWork) {
    // A null sink stands for a missing analytics back end: the event goes nowhere, but the answer
    // must still be stored and the page opened.
    services.GetComponent<AnalyticManager>()->SetSink(nullptr);
    rating->Open();
    rate5Star->Click();
    EXPECT_TRUE(Rating::IsRated());
    // UseStorePage was not called in this test, so the page is the built-in default address.
    EXPECT_THAT(platform.OpenedUrls(), ElementsAre(FirebaseConfig::DefaultAndroidUrl()));
}

}  // namespace
}  // namespace bopper
