// EngagementAnalytics: the song events, each sent with its parameter set read from the
// container's EngagementContext at the moment it is sent:
//   S: "song_acm_id", "song_name", "song_mode", "song_order", "song_unlock_type",
//      "song_play_type", "connection";
//   T: S, then "location", "accumulated_count";
//   R: T, then "song_progress", "song_score", "song_playtime", "song_last_note",
//      "song_playtime_midi", "currency_earned".
// "song_end" is T then "song_playtime"; "song_fail" is R then "obstacle_type", "able_to_revive".
// Sending is one virtual step (SendEvent), so a derived front can send elsewhere or differently.
// Without an EngagementContext service the parameters are those of a context never filled.
#pragma once

#include "sdk/PlainService.h"
#include "sdk/analytics/IAnalytics.h"
#include "sdk/analytics/IEngagementAnalytics.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class EngagementAnalytics : public PlainService, public IEngagementAnalytics {
public:
    EngagementContext* Context() const override;
    void LogEventSongStart() override;
    void LogEventSongEnd() override;
    void LogEventSongResult() override;
    void LogEventSongFailed() override;
    void LogEventSongRevive() override;
    void LogEventSongReviveImpression() override;
    void LogEventSongImpression() override;
    void LogEventSongClick() override;
    void LogEventSongAp() override;
    void LogEventSongUnlock() override;
    void LogEventMeStart() override;
    void LogEventMeResult() override;

    static AnalyticsParameters ParamsS(const EngagementContext& context);
    static AnalyticsParameters ParamsT(const EngagementContext& context);
    static AnalyticsParameters ParamsR(const EngagementContext& context);

protected:
    // Hands the event to every analytics back end (AnalyticsFanOut).
    virtual void SendEvent(std::string_view eventName, const AnalyticsParameters& parameters);

private:
    const EngagementContext& From() const;
};

}  // namespace Corvane::QuorumSDK::Core
