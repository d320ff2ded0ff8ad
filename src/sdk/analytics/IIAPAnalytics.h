// IIAPAnalytics: the purchase and subscription events, each sent with its parameters taken from
// Context.
#pragma once

#include "sdk/analytics/IAPContext.h"

namespace Corvane::QuorumSDK::Core {

class IIAPAnalytics {
public:
    virtual ~IIAPAnalytics() = default;
    // The context the events read; null when there is no IAPContext service.
    virtual IAPContext* Context() const = 0;
    virtual void LogEventSubCataShow() = 0;
    virtual void LogEventButtonClick() = 0;
    virtual void LogEventSubOfferShow() = 0;
    virtual void LogEventSubOfferClose() = 0;
    virtual void LogEventSubOfferClick() = 0;
    virtual void LogEventSubOfferCancel() = 0;
    virtual void LogEventSubSuccess() = 0;
    virtual void LogEventSubFailed() = 0;
};

}  // namespace Corvane::QuorumSDK::Core
