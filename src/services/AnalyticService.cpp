// AnalyticService: the debug dump and the hand-over to the back end.
#include "services/AnalyticService.h"

#include "engine/log/Log.h"
#include "sdk/Bootstrap.h"
#include "sdk/Development.h"
#include "sdk/IDebug.h"

#include <charconv>

namespace bopper {

namespace {

using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::IAnalytics;
using Corvane::QuorumSDK::Core::IDebug;

// Text longer than the width is kept whole and pushes the rest of its row to the right;
// "song_start", 10 characters, gets 30 spaces at width 40.
void PadRight(std::string& out, std::string_view text, std::size_t width) {
    out.append(text);
    if (text.size() < width) out.append(width - text.size(), ' ');
}

void DebugError(std::string_view text) {
    const std::string line = "[RemoteConfig] " + std::string(text);
    if (IDebug* debug = Bootstrap::GetService<IDebug>()) debug->WriteLog(line, LogLevel::Error);
    else Corvane::QuorumSDK::Core::Development::Log(line, LogLevel::Error);
}

}  // namespace

std::string AnalyticService::ValueText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The branch is chosen at compile time for each alternative. Bool has to be caught
            // before the numeric branch, since std::to_chars does not accept it.
            if constexpr (std::is_same_v<V, std::monostate>) return "null";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            else {
                // Enough for any 64-bit integer (at most 20 characters) and the shortest form of
                // any double (at most 24). No terminator is written, so the string is built from
                // the end pointer.
                char buffer[32];
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
                return std::string(buffer, end);
            }
        },
        value);
}

std::string AnalyticService::Dictionary_ToLog(const EventParameters* dict) {
    // A null list reads "empty", while a list without entries gives just the two braces.
    if (!dict) return "empty";
    std::string text = "{\n";
    for (const auto& [key, value] : *dict) {
        text += "    { ";
        PadRight(text, key, 40);
        text += ",  ";
        PadRight(text, ValueText(value), 60);
        text += " },\n";
    }
    text += "}";
    return text;
}

void AnalyticService::LogEvent(std::string_view customEventName, const EventParameters* eventData) {
    // This switch silences the debug dump too, not only the sending.
    if (!isEnableAnalytics) return;
    if (isShowDebugLog)
        Log::Info("==========  Event name:    " + std::string(customEventName) + "  ==========\n" +
                  Dictionary_ToLog(eventData));
    // Looked up after the dump, so the event can be read in the log even when there is no back
    // end.
    IAnalytics* backEnd = Bootstrap::GetService<IAnalytics>();
    if (!backEnd) {
        DebugError("Firebase Analytics is not available. \n Bootstrap.GetService<IAnalytics>() == null");
        return;
    }
    // Null and empty parameters both take the name-only overload, which also keeps the dereference
    // below from meeting a null.
    if (!eventData || eventData->empty()) backEnd->LogEvent(customEventName);
    else backEnd->LogEvent(customEventName, *eventData);
}

}  // namespace bopper
