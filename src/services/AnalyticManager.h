// AnalyticManager: the game's front for analytics events, a scene-persistent single
// instance. An event of the game's catalogue is sent under its name from EventMapper, not
// under its value's name. The game has no analytics back end yet: without a sink events are
// dropped without a message. Firing never fails the caller.
//
// Holds: the sink that stands in for the analytics back end (none by default; not owned).
#pragma once

#include "framework/ComponentSingleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bopper {

// The value of one event parameter: text or a number, as analytics back ends take them.
using EventValue = std::variant<std::string, std::int64_t, double>;
using EventParameters = std::map<std::string, EventValue, std::less<>>;

// Where events go: the analytics back end once the game has one, or a test's recorder.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, const EventParameters& parameters) = 0;
};

struct FiredEvent {
    std::string name;
    EventParameters parameters;
};

// Keeps every event, in order, for a test to read.
class AnalyticRecorder : public AnalyticsSink {
public:
    std::vector<FiredEvent> events;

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

    // The sink must outlive its use here; null detaches it.
    void SetSink(AnalyticsSink* sink) { _sink = sink; }
    AnalyticsSink* Sink() const { return _sink; }

private:
    AnalyticsSink* _sink = nullptr;
};

}  // namespace bopper
