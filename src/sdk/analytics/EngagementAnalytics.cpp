// EngagementAnalytics: the song events and their parameter sets.
#include "sdk/analytics/EngagementAnalytics.h"

#include "sdk/Bootstrap.h"
#include "sdk/analytics/AnalyticsFanOut.h"

namespace Corvane::QuorumSDK::Core {

// Sends song events whose parameters are read from a context that other code fills beforehand.
// Each LogEvent method takes the context through From, builds one of three nested parameter lists
// and hands it to SendEvent, which passes it to AnalyticsFanOut. The lists grow from 7 entries
// (ParamsS) to 9 (ParamsT) to 15 (ParamsR). No values are kept here between events, so the context
// must be up to date before each call.
EngagementContext* EngagementAnalytics::Context() const { return Bootstrap::GetService<EngagementContext>(); }

// The fallback is static so that the returned reference stays valid after the call. Its texts are
// empty and so go out as unset values, while its numbers go out as 0.
const EngagementContext& EngagementAnalytics::From() const {
    static const EngagementContext kNeverFilled;
    const EngagementContext* context = Context();
    return context ? *context : kNeverFilled;
}

// An unfilled SongOrder is sent as 0 and cannot be told from a real 0; an empty text can, since
// Text turns it into an unset value.
AnalyticsParameters EngagementAnalytics::ParamsS(const EngagementContext& c) {
    return {
        {"song_acm_id", AnalyticsFanOut::Text(c.SongACMId)},
        {"song_name", AnalyticsFanOut::Text(c.SongName)},
        {"song_mode", AnalyticsFanOut::Text(c.SongMode)},
        {"song_order", AnalyticsFanOut::Number(c.SongOrder)},
        {"song_unlock_type", AnalyticsFanOut::Text(c.SongUnlockType)},
        {"song_play_type", AnalyticsFanOut::Text(c.SongPlayType)},
        {"connection", AnalyticsFanOut::Text(c.Connection)},
    };
}

AnalyticsParameters EngagementAnalytics::ParamsT(const EngagementContext& c) {
    AnalyticsParameters p = ParamsS(c);
    p.emplace_back("location", AnalyticsFanOut::Text(c.Location));
    p.emplace_back("accumulated_count", AnalyticsFanOut::Number(c.AccumulatedCount));
    return p;
}

// Builds on ParamsT, so an entry added there or in ParamsS also reaches the events that use this
// list.
AnalyticsParameters EngagementAnalytics::ParamsR(const EngagementContext& c) {
    AnalyticsParameters p = ParamsT(c);
    p.emplace_back("song_progress", AnalyticsFanOut::Number(c.SongProgress));
    p.emplace_back("song_score", AnalyticsFanOut::Number(c.SongScore));
    p.emplace_back("song_playtime", AnalyticsFanOut::Number(c.SongPlayTime));
    p.emplace_back("song_last_note", AnalyticsFanOut::Number(c.SongLastNote));
    p.emplace_back("song_playtime_midi", AnalyticsFanOut::Number(c.SongPlayTimeMIDI));
    p.emplace_back("currency_earned", AnalyticsFanOut::Number(c.CurrencyEarned));
    return p;
}

void EngagementAnalytics::SendEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    AnalyticsFanOut::Send(eventName, parameters);
}

void EngagementAnalytics::LogEventSongStart() { SendEvent("song_start", ParamsT(From())); }

void EngagementAnalytics::LogEventSongEnd() {
    AnalyticsParameters p = ParamsT(From());
    // ParamsT has no play time, so it is added here, making 10 entries. ParamsR already carries
    // "song_playtime"; adding it to that list would send the name twice.
    p.emplace_back("song_playtime", AnalyticsFanOut::Number(From().SongPlayTime));
    SendEvent("song_end", p);
}

void EngagementAnalytics::LogEventSongResult() { SendEvent("song_result", ParamsR(From())); }

void EngagementAnalytics::LogEventSongFailed() {
    AnalyticsParameters p = ParamsR(From());
    // These two follow the 15 entries of ParamsR, making 17.
    p.emplace_back("obstacle_type", AnalyticsFanOut::Text(From().ObstacleType));
    p.emplace_back("able_to_revive", AnalyticsFanOut::Text(From().AbleToRevive));
    SendEvent("song_fail", p);
}

// The two revive events use the shortest list, so they carry neither "location" nor
// "accumulated_count".
void EngagementAnalytics::LogEventSongRevive() { SendEvent("song_revive", ParamsS(From())); }
void EngagementAnalytics::LogEventSongReviveImpression() { SendEvent("song_revive_impression", ParamsS(From())); }
void EngagementAnalytics::LogEventSongImpression() { SendEvent("song_impression", ParamsT(From())); }
void EngagementAnalytics::LogEventSongClick() { SendEvent("song_click", ParamsT(From())); }
void EngagementAnalytics::LogEventSongAp() { SendEvent("song_ap", ParamsT(From())); }
void EngagementAnalytics::LogEventSongUnlock() { SendEvent("song_unlock", ParamsT(From())); }
void EngagementAnalytics::LogEventMeStart() { SendEvent("me_start", ParamsT(From())); }
void EngagementAnalytics::LogEventMeResult() { SendEvent("me_result", ParamsR(From())); }

}  // namespace Corvane::QuorumSDK::Core
