// IAPAnalytics: the purchase and subscription events ("sub_*", "button_click",
// "user_subscription", "user_subscription_failed"), each sent with its parameters read from the
// container's IAPContext at the moment it is sent. Without an IAPContext service the parameters
// are those of a context never filled.
#pragma once

#include "sdk/PlainService.h"
#include "sdk/analytics/IIAPAnalytics.h"

namespace Corvane::QuorumSDK::Core {

class IAPAnalytics : public PlainService, public IIAPAnalytics {
public:
    IAPContext* Context() const override;
    void LogEventSubCataShow() override;
    void LogEventButtonClick() override;
    void LogEventSubOfferShow() override;
    void LogEventSubOfferClose() override;
    void LogEventSubOfferClick() override;
    void LogEventSubOfferCancel() override;
    void LogEventSubSuccess() override;
    void LogEventSubFailed() override;

private:
    const IAPContext& From() const;
};

}  // namespace Corvane::QuorumSDK::Core
