// IAnalytics: an analytics back end — takes an event by name, alone or with its parameters in
// the order they were given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Corvane::QuorumSDK::Core {

// One parameter's value; monostate is a value that was never set (a context field left empty).
using AnalyticsValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;
// The parameters of one event, in the order they were given.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view eventName) = 0;
    virtual void LogEvent(std::string_view eventName, const AnalyticsParameters& param) = 0;
};

}  // namespace Corvane::QuorumSDK::Core
