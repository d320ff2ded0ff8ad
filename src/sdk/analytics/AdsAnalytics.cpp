// AdsAnalytics: the advertising events and their parameter sets.
#include "sdk/analytics/AdsAnalytics.h"

#include "sdk/Bootstrap.h"
#include "sdk/analytics/AnalyticsFanOut.h"

namespace Corvane::QuorumSDK::Core {

// Turns each step of an ad into a named analytics event with a snapshot of the current AdsContext.
// The LogEvent methods only pick a name and a parameter set; Send looks up the context, builds the
// set and passes both to AnalyticsFanOut. The sets build on each other, so a parameter added to
// ParamsA also reaches the events of B and C. The banner click bypasses Send, as it has no
// parameters.
AdsContext* AdsAnalytics::Context() const { return Bootstrap::GetService<AdsContext>(); }

AnalyticsParameters AdsAnalytics::ParamsA(const AdsContext& context) {
    return {
        {"connection", AnalyticsFanOut::Text(context.Connection)},
        {"location", AnalyticsFanOut::Text(context.Location)},
        {"accumulated_count", AnalyticsFanOut::Number(context.AccumulatedCount)},
    };
}

// Appends to the result of ParamsA, so the shared parameters come first and in the same order:
// three from A and three here make six.
AnalyticsParameters AdsAnalytics::ParamsB(const AdsContext& context) {
    AnalyticsParameters parameters = ParamsA(context);
    parameters.emplace_back("song_acm_id", AnalyticsFanOut::Text(context.SongACMId));
    parameters.emplace_back("song_name", AnalyticsFanOut::Text(context.SongName));
    parameters.emplace_back("song_unlock_type", AnalyticsFanOut::Text(context.SongUnlockType));
    return parameters;
}

// One more on top of ParamsB, seven in all.
AnalyticsParameters AdsAnalytics::ParamsC(const AdsContext& context) {
    AnalyticsParameters parameters = ParamsB(context);
    parameters.emplace_back("reward", AnalyticsFanOut::Text(context.Reward));
    return parameters;
}

// The context is looked up again for each event, so two steps of one ad can carry different values
// if the game changes the context between them.
void AdsAnalytics::Send(std::string_view eventName, Set set) const {
    // Stands in when the container has no context: empty strings and a count of 0. Being static,
    // it outlives the reference taken to it below.
    static const AdsContext kNeverFilled;
    const AdsContext* context = Context();
    const AdsContext& from = context ? *context : kNeverFilled;
    // Each set needs its own case: a new one added to the enum without a case would leave the
    // switch and send nothing.
    switch (set) {
        case Set::A: return AnalyticsFanOut::Send(eventName, ParamsA(from));
        case Set::B: return AnalyticsFanOut::Send(eventName, ParamsB(from));
        case Set::C: return AnalyticsFanOut::Send(eventName, ParamsC(from));
    }
}

void AdsAnalytics::LogEventFullAdsRequest() { Send("fullads_request", Set::A); }
void AdsAnalytics::LogEventFullAdsRequestFailed() { Send("fullads_request_failed", Set::A); }
void AdsAnalytics::LogEventFullAdsRequestSuccess() { Send("fullads_request_success", Set::A); }
// From here the song fields are sent too, so they must be filled before the show is asked for, not
// just before the ad opens.
void AdsAnalytics::LogEventFullAdsShowReady() { Send("fullads_show_ready", Set::B); }
void AdsAnalytics::LogEventFullAdsShowNotReady() { Send("fullads_show_notready", Set::B); }
void AdsAnalytics::LogEventFullAdsShow() { Send("fullads_show", Set::B); }
void AdsAnalytics::LogEventFullAdsShowFailed() { Send("fullads_show_failed", Set::B); }
void AdsAnalytics::LogEventFullAdsFinish() { Send("fullads_finish", Set::B); }
void AdsAnalytics::LogEventFullAdsClick() { Send("fullads_click", Set::B); }
// ShowRoutine of the rewarded video reports this before its wait begins, so the song and reward
// fields must be in the context before ShowRewardedVideo is called.
void AdsAnalytics::LogEventVideoAdsShowReady() { Send("videoads_show_ready", Set::C); }
void AdsAnalytics::LogEventVideoAdsShowNotReady() { Send("videoads_show_notready", Set::C); }
void AdsAnalytics::LogEventVideoAdsShow() { Send("videoads_show", Set::C); }
void AdsAnalytics::LogEventVideoAdsShowFailed() { Send("videoads_show_failed", Set::C); }
void AdsAnalytics::LogEventVideoAdsFinish() { Send("videoads_finish", Set::C); }
void AdsAnalytics::LogEventVideoAdsClick() { Send("videoads_click", Set::C); }
// The one advertising event without parameters goes by its name alone.
void AdsAnalytics::LogEventBannerClick() { AnalyticsFanOut::Send("bannerads_click"); }

}  // namespace Corvane::QuorumSDK::Core
