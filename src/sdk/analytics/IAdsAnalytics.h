// IAdsAnalytics: the advertising events, each sent with its parameters taken from Context.
#pragma once

#include "sdk/analytics/AdsContext.h"

namespace Corvane::QuorumSDK::Core {

class IAdsAnalytics {
public:
    virtual ~IAdsAnalytics() = default;
    // The context the events read; null when there is no AdsContext service.
    virtual AdsContext* Context() const = 0;
    virtual void LogEventFullAdsRequest() = 0;
    virtual void LogEventFullAdsRequestFailed() = 0;
    virtual void LogEventFullAdsRequestSuccess() = 0;
    virtual void LogEventFullAdsShowReady() = 0;
    virtual void LogEventFullAdsShowNotReady() = 0;
    virtual void LogEventFullAdsShow() = 0;
    virtual void LogEventFullAdsShowFailed() = 0;
    virtual void LogEventFullAdsFinish() = 0;
    virtual void LogEventFullAdsClick() = 0;
    virtual void LogEventVideoAdsShowReady() = 0;
    virtual void LogEventVideoAdsShowNotReady() = 0;
    virtual void LogEventVideoAdsShow() = 0;
    virtual void LogEventVideoAdsShowFailed() = 0;
    virtual void LogEventVideoAdsFinish() = 0;
    virtual void LogEventVideoAdsClick() = 0;
    virtual void LogEventBannerClick() = 0;
};

}  // namespace Corvane::QuorumSDK::Core
