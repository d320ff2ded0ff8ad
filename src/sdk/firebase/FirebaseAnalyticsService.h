// FirebaseAnalyticsService: the Firebase-shaped analytics back end. It comes up with the
// dependency check (FirebaseService) and then sends every event it is given to the game's own
// analytics store.
#pragma once

#include "sdk/analytics/IAnalytics.h"
#include "sdk/firebase/FirebaseService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class FirebaseAnalyticsService : public FirebaseService, public IAnalytics {
public:
    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, const AnalyticsParameters& param) override;
    // The id and the properties every later event is sent with.
    void SetUserId(std::string_view userId);
    void SetUserProperty(std::string_view key, std::string_view value);

protected:
    std::string_view ServiceName() const override { return "Firebase Analytics"; }
};

}  // namespace Corvane::QuorumSDK::Core
