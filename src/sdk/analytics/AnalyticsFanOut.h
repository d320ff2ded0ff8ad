// AnalyticsFanOut: how the event fronts send: every event goes to every analytics back end of the
// container (GetRequiredServices<IAnalytics>), in registration order; with none, the error
// "Analytics Service is not available" and the event is dropped. Also the two conversions every
// front makes from its context: a text field left empty is a value never set, a number is boxed
// as a 32-bit integer.
#pragma once

#include "sdk/analytics/IAnalytics.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::QuorumSDK::Core {

class AnalyticsFanOut {
public:
    // The event with its parameters, to each back end.
    static void Send(std::string_view eventName, const AnalyticsParameters& parameters);
    // The event by its name alone, to each back end.
    static void Send(std::string_view eventName);

    static AnalyticsValue Text(const std::string& field) {
        return field.empty() ? AnalyticsValue{} : AnalyticsValue{field};
    }
    static AnalyticsValue Number(std::int32_t field) { return AnalyticsValue{field}; }
};

}  // namespace Corvane::QuorumSDK::Core
