// The event fronts in the container: every operation sends its event with its parameter set, in
// order, to every back end; a context never filled gives "is null" warnings at the Firebase back
// end and "accumulated_count" "0"; the banner click goes by name alone; without a back end each
// event logs "Analytics Service is not available"; a derived engagement front replaces the
// sending step.
#include "sdk/analytics/AdsAnalytics.h"
#include "sdk/analytics/EngagementAnalytics.h"
#include "sdk/analytics/IAPAnalytics.h"

#include "AnalyticsWorld.h"
#include "sdk/PlainService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

using namespace bopper;
using test::AnalyticsWorld;
namespace {

// A back end that keeps each event as its name and its parameter names (or "(name alone)").
class RecordingBackEnd : public PlainService, public IAnalytics {
public:
    // events[i] and keys[i] describe the same event; both overloads add to both lists to keep them
    // in step.
    std::vector<std::string> events;
    std::vector<std::vector<std::string>> keys;

    void LogEvent(std::string_view name) override {
        events.emplace_back(name);
        keys.push_back({"(name alone)"});
    }
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        events.emplace_back(name);
        std::vector<std::string> names;
        // Only the names are kept, in the order they were sent; the values are checked through the
        // other back ends.
        for (const auto& [key, value] : parameters) names.push_back(key);
        keys.push_back(names);
    }
};

using Keys = std::vector<std::string>;
// These sets are built from one another and so must stay in this order, since constants in one
// file are initialised from top to bottom. Their sizes are 3 for A, 6 for B, 7 for C, 7 for S, 9
// for T and 15 for R.
const Keys A{"connection", "location", "accumulated_count"};
Keys Then(Keys first, const Keys& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}
const Keys B = Then(A, {"song_acm_id", "song_name", "song_unlock_type"});
const Keys C = Then(B, {"reward"});
const Keys S{"song_acm_id", "song_name", "song_mode", "song_order", "song_unlock_type", "song_play_type", "connection"};
const Keys T = Then(S, {"location", "accumulated_count"});
const Keys R = Then(T, {"song_progress", "song_score", "song_playtime", "song_last_note", "song_playtime_midi",
                        "currency_earned"});

struct Case {
    std::function<void()> send;
    std::string event;
    Keys keys;
};

struct AnalyticsFrontsTest : ::testing::Test {
    AnalyticsWorld world;
    RecordingBackEnd* recorder = nullptr;

    void SetUp() override {
        world.Start();
        // Added after Start, next to the back ends the world already has. recorder only points at
        // the service, so it is good no longer than the container is.
        recorder = &world.container->AddService<RecordingBackEnd>();
    }

    // Sends the cases one at a time with empty lists, so that an operation which sends nothing, or
    // sends twice, fails the count. A failed ASSERT ends this function, and the cases after it are
    // not run.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            recorder->events.clear();
            recorder->keys.clear();
            c.send();
            ASSERT_EQ(recorder->events.size(), 1u) << c.event;
            EXPECT_EQ(recorder->events[0], c.event);
            EXPECT_EQ(recorder->keys[0], c.keys) << c.event;
        }
    }
};

TEST_F(AnalyticsFrontsTest, EveryAdvertisingOperationSendsItsEventWithItsParameterSet) {
    auto* ads = Bootstrap::GetService<IAdsAnalytics>();
    ASSERT_NE(ads, nullptr);
    // The front and the container share one context, which is why filling the container's
    // AdsContext changes what the front sends.
    EXPECT_EQ(ads->Context(), Bootstrap::GetService<AdsContext>());
    // The sets grow by group: the fullads requests send A, the other fullads events add the song
    // names of B, and the videoads events add reward on top of that.
    Check({
        {[&] { ads->LogEventFullAdsRequest(); }, "fullads_request", A},
        {[&] { ads->LogEventFullAdsRequestFailed(); }, "fullads_request_failed", A},
        {[&] { ads->LogEventFullAdsRequestSuccess(); }, "fullads_request_success", A},
        {[&] { ads->LogEventFullAdsShowReady(); }, "fullads_show_ready", B},
        {[&] { ads->LogEventFullAdsShowNotReady(); }, "fullads_show_notready", B},
        {[&] { ads->LogEventFullAdsShow(); }, "fullads_show", B},
        {[&] { ads->LogEventFullAdsShowFailed(); }, "fullads_show_failed", B},
        {[&] { ads->LogEventFullAdsFinish(); }, "fullads_finish", B},
        {[&] { ads->LogEventFullAdsClick(); }, "fullads_click", B},
        {[&] { ads->LogEventVideoAdsShowReady(); }, "videoads_show_ready", C},
        {[&] { ads->LogEventVideoAdsShowNotReady(); }, "videoads_show_notready", C},
        {[&] { ads->LogEventVideoAdsShow(); }, "videoads_show", C},
        {[&] { ads->LogEventVideoAdsShowFailed(); }, "videoads_show_failed", C},
        {[&] { ads->LogEventVideoAdsFinish(); }, "videoads_finish", C},
        {[&] { ads->LogEventVideoAdsClick(); }, "videoads_click", C},
        {[&] { ads->LogEventBannerClick(); }, "bannerads_click", {"(name alone)"}},
    });
}

TEST_F(AnalyticsFrontsTest, EveryEngagementOperationSendsItsEventWithItsParameterSet) {
    auto* engagement = Bootstrap::GetService<IEngagementAnalytics>();
    ASSERT_NE(engagement, nullptr);
    EXPECT_EQ(engagement->Context(), Bootstrap::GetService<EngagementContext>());
    // The two revive events use S and so lack location and accumulated_count, which the T events
    // carry. A failed song sends the most: the 15 names of a result and two of its own.
    Check({
        {[&] { engagement->LogEventSongStart(); }, "song_start", T},
        {[&] { engagement->LogEventSongEnd(); }, "song_end", Then(T, {"song_playtime"})},
        {[&] { engagement->LogEventSongResult(); }, "song_result", R},
        {[&] { engagement->LogEventSongFailed(); }, "song_fail", Then(R, {"obstacle_type", "able_to_revive"})},
        {[&] { engagement->LogEventSongRevive(); }, "song_revive", S},
        {[&] { engagement->LogEventSongReviveImpression(); }, "song_revive_impression", S},
        {[&] { engagement->LogEventSongImpression(); }, "song_impression", T},
        {[&] { engagement->LogEventSongClick(); }, "song_click", T},
        {[&] { engagement->LogEventSongAp(); }, "song_ap", T},
        {[&] { engagement->LogEventSongUnlock(); }, "song_unlock", T},
        {[&] { engagement->LogEventMeStart(); }, "me_start", T},
        {[&] { engagement->LogEventMeResult(); }, "me_result", R},
    });
}

TEST_F(AnalyticsFrontsTest, EveryPurchaseOperationSendsItsEventWithItsParameters) {
    auto* iap = Bootstrap::GetService<IIAPAnalytics>();
    ASSERT_NE(iap, nullptr);
    EXPECT_EQ(iap->Context(), Bootstrap::GetService<IAPContext>());
    // An offer shown or closed reports accumulated_count; one clicked or cancelled does not. The
    // order matters, as the lists are compared element by element.
    const Keys shown{"screen", "time", "accumulated_count"};
    const Keys clicked{"screen", "time"};
    Check({
        {[&] { iap->LogEventSubCataShow(); }, "sub_cata_show", shown},
        {[&] { iap->LogEventButtonClick(); }, "button_click", {"button_name", "artist_choice", "genre_choice"}},
        {[&] { iap->LogEventSubOfferShow(); }, "sub_offer_show", shown},
        {[&] { iap->LogEventSubOfferClose(); }, "sub_offer_close", shown},
        {[&] { iap->LogEventSubOfferClick(); }, "sub_offer_click", clicked},
        {[&] { iap->LogEventSubOfferCancel(); }, "sub_offer_cancel", clicked},
        {[&] { iap->LogEventSubSuccess(); }, "user_subscription",
         {"transaction_id", "product_id", "price", "currency", "screen"}},
        {[&] { iap->LogEventSubFailed(); }, "user_subscription_failed",
         {"product_id", "price", "currency", "screen", "reason"}},
    });
}

TEST_F(AnalyticsFrontsTest, AContextNeverFilledGivesIsNullWarningsAndACountOfZero) {
    // Drops whatever starting the world has logged, so the count below covers one event.
    world.log.Clear();
    Bootstrap::GetService<IAdsAnalytics>()->LogEventFullAdsShow();
    for (const char* key : {"connection", "location", "song_acm_id", "song_name", "song_unlock_type"})
        EXPECT_TRUE(world.log.Contains(LogLevel::Warning, std::string("Parameter ") + key + " is null")) << key;
    // The event sends the six names of B. The count is not null when unfilled but goes out as "0",
    // which leaves five warnings.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 5);
    const auto firebase = world.LastLine("firebase");
    EXPECT_EQ(firebase["event"], "fullads_show");
    // The null parameters are left out after their warnings. NetworkReachability is not in the
    // front's set: the firebase line has it and the appsflyer line does not.
    EXPECT_EQ(firebase["parameters"].dump(),
              R"({"accumulated_count":"0","NetworkReachability":"ReachableViaLocalAreaNetwork"})");
    // The attribution back end drops what was never set, silently.
    const auto appsflyer = world.LastLine("appsflyer");
    EXPECT_EQ(appsflyer["event"], "fullads_show");
    EXPECT_EQ(appsflyer["parameters"].dump(), R"({"accumulated_count":"0"})");
}

TEST_F(AnalyticsFrontsTest, AFilledContextReachesEveryBackEndAndTheBannerClickGoesByNameAlone) {
    // The same object the front reads, so setting its fields is enough; nothing has to be handed
    // over. The number 3 arrives as the text "3".
    AdsContext* context = Bootstrap::GetService<AdsContext>();
    context->SongName = "Tutorial_easy";
    context->AccumulatedCount = 3;
    context->Reward = "unlock";
    Bootstrap::GetService<IAdsAnalytics>()->LogEventVideoAdsFinish();
    EXPECT_EQ(world.LastLine("firebase")["parameters"]["song_name"], "Tutorial_easy");
    EXPECT_EQ(world.LastLine("firebase")["parameters"]["accumulated_count"], "3");
    EXPECT_EQ(world.LastLine("appsflyer")["parameters"].dump(),
              R"({"accumulated_count":"3","song_name":"Tutorial_easy","reward":"unlock"})");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"videoads_finish"}));

    Bootstrap::GetService<IAdsAnalytics>()->LogEventBannerClick();
    EXPECT_EQ(world.LastLine("firebase")["parameters"].dump(), R"({"NetworkReachability":"ReachableViaLocalAreaNetwork"})");
    EXPECT_EQ(world.LastLine("appsflyer")["parameters"].dump(), R"({"af_count":"1"})");
}

TEST(AnalyticsFrontsWithoutBackEnds, EachEventLogsThatNoAnalyticsServiceIsAvailable) {
    LogCapture log;
    // The fronts are built directly, with no container and no back end. Four events, one of them
    // by name alone, give four errors.
    AdsAnalytics ads;
    EngagementAnalytics engagement;
    IAPAnalytics iap;
    ads.LogEventFullAdsRequest();
    ads.LogEventBannerClick();
    engagement.LogEventSongStart();
    iap.LogEventSubSuccess();
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics Service is not available"));
}

// A derived front sends its own way.
class CountingEngagement : public EngagementAnalytics {
public:
    std::vector<std::string> sent;

protected:
    // Receives the event after its parameters are gathered, and does not call the base, so nothing
    // goes on to the back ends. The size counts unset parameters too: song_fail has the 15 of R
    // plus 2 and gives "song_fail 17".
    void SendEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
        sent.push_back(std::string(eventName) + " " + std::to_string(parameters.size()));
    }
};

TEST_F(AnalyticsFrontsTest, ADerivedEngagementFrontReplacesTheSendingStep) {
    CountingEngagement engagement;
    // The recorder and the firebase back end are both live here, so an unchanged line count shows
    // that the override took the place of the usual sending.
    const std::size_t linesBefore = world.Lines("firebase").size();
    engagement.LogEventSongFailed();
    engagement.LogEventSongRevive();
    EXPECT_EQ(engagement.sent, (std::vector<std::string>{"song_fail 17", "song_revive 7"}));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(world.Lines("firebase").size(), linesBefore);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
