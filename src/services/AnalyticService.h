// AnalyticService: the framework's general event front, a scene-persistent single instance. An
// event is sent to the SDK container's analytics back end, with a readable dump of its parameters
// in the log first while isShowDebugLog is on; nothing at all while isEnableAnalytics is off.
// Without a back end: the error "[RemoteConfig] Firebase Analytics is not available. ..." through
// the SDK's log (IDebug). The game itself does not call it.
#pragma once

#include "framework/SingletonMono.h"
#include "services/AnalyticManager.h"

#include <string>
#include <string_view>

namespace bopper {

class AnalyticService : public GFramework::Utils::SingletonMono<AnalyticService> {
public:
    bool isShowDebugLog = true;
    bool isEnableAnalytics = true;

    // No data (null) and empty data both send the event by its name alone.
    void LogEvent(std::string_view customEventName, const EventParameters* eventData = nullptr);
    void LogEvent(std::string_view customEventName, const EventParameters& eventData) {
        LogEvent(customEventName, &eventData);
    }
    // Turns the parameter dump on when it is off and off when it is on.
    void SetShowDebugLog() { isShowDebugLog = !isShowDebugLog; }

    // "empty" for no dictionary; otherwise "{\n", a line "    { <key padded to 40>,  <value padded
    // to 60> },\n" per entry ("null" for a value never set), and "}".
    static std::string Dictionary_ToLog(const EventParameters* dict);
    // A value's text as the dump and the back ends write it.
    static std::string ValueText(const EventValue& value);
};

}  // namespace bopper
