// Game analytics events: named from the catalogue and handed to the sink, if there is one.
#include "services/AnalyticManager.h"

#include "engine/log/Log.h"

namespace bopper {

std::string_view AnalyticManager::EventName(CorEvent event) {
    for (const auto& [value, name] : EventMapper) {
        if (value == event) return name;
    }
    return {};
}

void AnalyticManager::FireEvent(CorEvent event, const EventParameters& parameters) {
    std::string_view name = EventName(event);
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
    if (_sink) _sink->LogEvent(name, parameters);
}

}  // namespace bopper
