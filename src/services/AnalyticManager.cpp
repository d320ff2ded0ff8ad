// Game analytics events: named from the catalogue and handed to the analytics back end, if there is one.
#include "services/AnalyticManager.h"

#include "engine/log/Log.h"
#include "sdk/Bootstrap.h"

namespace bopper {

// A linear scan of the small table. The returned view points into string literals, so it stays
// valid for the whole run.
std::string_view AnalyticManager::EventName(CorEvent event) {
    for (const auto& [value, name] : EventMapper) {
        if (value == event) return name;
    }
    return {};
}

void AnalyticManager::FireEvent(CorEvent event, const EventParameters& parameters) {
    std::string_view name = EventName(event);
    // Reached by an integer cast to the enum, say 7; the warning is given here because the
    // overload below no longer knows the number.
    if (name.empty()) {
        Log::Warning("[AnalyticManager] | FireEvent | no event " + std::to_string(static_cast<std::int32_t>(event)) +
                     " in the catalogue; dropped");
        return;
    }
    FireEvent(name, parameters);
}

void AnalyticManager::FireEvent(std::string_view name, const EventParameters& parameters) {
    if (name.empty()) {
        Log::Warning("[AnalyticManager] | FireEvent | an event without a name is dropped");
        return;
    }
    using Corvane::QuorumSDK::Core::Bootstrap;
    using Corvane::QuorumSDK::Core::IAnalytics;
    // The sink set by SetSink comes first; otherwise the container is asked at each event, so a
    // back end registered later is picked up.
    if (IAnalytics* backEnd = _sink ? _sink : Bootstrap::GetService<IAnalytics>()) backEnd->LogEvent(name, parameters);
}

}  // namespace bopper
