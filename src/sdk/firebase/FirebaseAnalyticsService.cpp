// FirebaseAnalyticsService: sending events.
#include "sdk/firebase/FirebaseAnalyticsService.h"

namespace Corvane::QuorumSDK::Core {

// The store the events go to comes with the analytics back ends; until then an event ends here.
void FirebaseAnalyticsService::LogEvent(std::string_view /*eventName*/) {}
void FirebaseAnalyticsService::LogEvent(std::string_view /*eventName*/, const AnalyticsParameters& /*param*/) {}
void FirebaseAnalyticsService::SetUserId(std::string_view /*userId*/) {}
void FirebaseAnalyticsService::SetUserProperty(std::string_view /*key*/, std::string_view /*value*/) {}

}  // namespace Corvane::QuorumSDK::Core
