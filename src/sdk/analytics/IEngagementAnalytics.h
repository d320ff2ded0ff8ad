// IEngagementAnalytics: the song events, each sent with its parameters taken from Context.
#pragma once

#include "sdk/analytics/EngagementContext.h"

namespace Corvane::QuorumSDK::Core {

class IEngagementAnalytics {
public:
    virtual ~IEngagementAnalytics() = default;
    // The context the events read; null when there is no EngagementContext service.
    virtual EngagementContext* Context() const = 0;
    virtual void LogEventSongStart() = 0;
    virtual void LogEventSongEnd() = 0;
    virtual void LogEventSongResult() = 0;
    virtual void LogEventSongFailed() = 0;
    virtual void LogEventSongRevive() = 0;
    virtual void LogEventSongReviveImpression() = 0;
    virtual void LogEventSongImpression() = 0;
    virtual void LogEventSongClick() = 0;
    virtual void LogEventSongAp() = 0;
    virtual void LogEventSongUnlock() = 0;
    virtual void LogEventMeStart() = 0;
    virtual void LogEventMeResult() = 0;
};

}  // namespace Corvane::QuorumSDK::Core
