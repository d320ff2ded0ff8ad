// AnalyticManager: the game's front for analytics events, a scene-persistent single
// instance. An event of the game's catalogue is sent under its name from EventMapper, not
// under its value's name, to the SDK container's analytics back end
// (Bootstrap::GetService<IAnalytics>(), the first one registered) with its parameters; without
// a back end it is dropped without a message. Firing never fails the caller.
//
// Holds: the back end a test puts in place of the container's (none by default; not owned).
#pragma once

#include "framework/ComponentSingleton.h"
#include "sdk/analytics/IAnalytics.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {

// The value of one event parameter and an event's parameters in the order given: the SDK
// layer's own types, so events reach the back end as they are.
using EventValue = Corvane::QuorumSDK::Core::AnalyticsValue;
using EventParameters = Corvane::QuorumSDK::Core::AnalyticsParameters;

struct FiredEvent {
    std::string name;
    EventParameters parameters;

    // The value of the parameter `key`; nullptr when there is none.
    const EventValue* Parameter(std::string_view key) const {
        for (const auto& [name, value] : parameters)
            if (name == key) return &value;
        return nullptr;
    }
};

// An analytics back end that keeps every event, in order, for a test to read.
class AnalyticRecorder : public Corvane::QuorumSDK::Core::IAnalytics {
public:
    std::vector<FiredEvent> events;

    void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void LogEvent(std::string_view name, const EventParameters& parameters) override {
        events.push_back({std::string(name), parameters});
    }
};

class AnalyticManager : public ComponentSingleton<AnalyticManager> {
public:
    enum class CorEvent : std::int32_t {
        SONG_START = 0,
        SONG_END = 1,
        SONG_FAIL = 2,
        RATING_5STAR = 3,
        RATING_BELOW_5STAR = 4,
    };

    static constexpr std::array<std::pair<CorEvent, std::string_view>, 5> EventMapper{{
        {CorEvent::SONG_START, "song_start"},
        {CorEvent::SONG_END, "song_end"},
        {CorEvent::SONG_FAIL, "song_result"},
        {CorEvent::RATING_5STAR, "popup_rating_5stars"},
        {CorEvent::RATING_BELOW_5STAR, "popup_rating_below5stars"},
    }};

    // The event's name from EventMapper; empty for a value outside the catalogue.
    static std::string_view EventName(CorEvent event);

    // A value outside the catalogue, or an empty name, is dropped with a warning.
    void FireEvent(CorEvent event, const EventParameters& parameters = {});
    void FireEvent(std::string_view name, const EventParameters& parameters = {});

    // A back end used in place of the container's (tests, tools without a container); it must
    // outlive its use here; null goes back to the container's.
    void SetSink(Corvane::QuorumSDK::Core::IAnalytics* sink) { _sink = sink; }
    Corvane::QuorumSDK::Core::IAnalytics* Sink() const { return _sink; }

private:
    Corvane::QuorumSDK::Core::IAnalytics* _sink = nullptr;
};

}  // namespace bopper
