// AdsAnalytics: the advertising events ("fullads_*", "videoads_*", "bannerads_click"), each sent
// with its parameter set read from the container's AdsContext at the moment it is sent:
//   A: "connection", "location", "accumulated_count";
//   B: A, then "song_acm_id", "song_name", "song_unlock_type";
//   C: B, then "reward".
// Full-screen requests carry A, full-screen shows B, rewarded videos C, the banner click nothing.
// Without an AdsContext service the parameters are those of a context never filled.
#pragma once

#include "sdk/PlainService.h"
#include "sdk/analytics/IAdsAnalytics.h"
#include "sdk/analytics/IAnalytics.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class AdsAnalytics : public PlainService, public IAdsAnalytics {
public:
    AdsContext* Context() const override;
    void LogEventFullAdsRequest() override;
    void LogEventFullAdsRequestFailed() override;
    void LogEventFullAdsRequestSuccess() override;
    void LogEventFullAdsShowReady() override;
    void LogEventFullAdsShowNotReady() override;
    void LogEventFullAdsShow() override;
    void LogEventFullAdsShowFailed() override;
    void LogEventFullAdsFinish() override;
    void LogEventFullAdsClick() override;
    void LogEventVideoAdsShowReady() override;
    void LogEventVideoAdsShowNotReady() override;
    void LogEventVideoAdsShow() override;
    void LogEventVideoAdsShowFailed() override;
    void LogEventVideoAdsFinish() override;
    void LogEventVideoAdsClick() override;
    void LogEventBannerClick() override;

    // The parameter sets, from `context`.
    static AnalyticsParameters ParamsA(const AdsContext& context);
    static AnalyticsParameters ParamsB(const AdsContext& context);
    static AnalyticsParameters ParamsC(const AdsContext& context);

private:
    enum class Set { A, B, C };
    void Send(std::string_view eventName, Set set) const;
};

}  // namespace Corvane::QuorumSDK::Core
