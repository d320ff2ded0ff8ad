// AnalyticsFanOut: one event to every back end.
#include "sdk/analytics/AnalyticsFanOut.h"

#include "sdk/Bootstrap.h"
#include "sdk/Development.h"

namespace Corvane::QuorumSDK::Core {

namespace {

// Passes an event on to the analytics services in the container, which is asked anew at each send.
// A missing container counts as an empty list: the error is logged and the event is gone. An event
// without parameters goes through the back ends' name-only overload, not an empty list.
std::vector<IAnalytics*> BackEnds() {
    return Bootstrap::Instance ? Bootstrap::Instance->GetRequiredServices<IAnalytics>() : std::vector<IAnalytics*>{};
}

void NotAvailable() { Development::Log("Analytics Service is not available", bopper::LogLevel::Error); }

}  // namespace

void AnalyticsFanOut::Send(std::string_view eventName, const AnalyticsParameters& parameters) {
    const std::vector<IAnalytics*> backEnds = BackEnds();
    if (backEnds.empty()) return NotAvailable();
    for (IAnalytics* backEnd : backEnds) backEnd->LogEvent(eventName, parameters);
}

void AnalyticsFanOut::Send(std::string_view eventName) {
    const std::vector<IAnalytics*> backEnds = BackEnds();
    if (backEnds.empty()) return NotAvailable();
    for (IAnalytics* backEnd : backEnds) backEnd->LogEvent(eventName);
}

}  // namespace Corvane::QuorumSDK::Core
