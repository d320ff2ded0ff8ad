// Reading the scripted presses line by line.
#include "app/SimulationInputs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bopper {
namespace {

// Carriage returns count as blank, so a text with CRLF line ends parses although lines are split
// at '\n' alone. The view returned points into the caller's text.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Empty fields are kept: "1.5", two tabs, "2", a tab and "down" give four fields, which the caller
// refuses.
std::vector<std::string_view> SplitTabs(std::string_view s) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = s.find('\t', start);
        fields.push_back(Trim(s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool ParseNumber(std::string_view text, double& value) {
    // strtod needs a terminating null, which a view into the middle of the text lacks.
    const std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(s.c_str(), &end);
    // The end check refuses trailing text such as "1.5s", errno an out-of-range "1e999", and
    // isfinite the "inf" and "nan" that strtod accepts.
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(value);
}

}  // namespace

ParsedInputs ParseSimulationInputs(std::string_view text) {
    ParsedInputs parsed;
    int lineNumber = 0;
    std::size_t start = 0;
    // The last line sets start to size + 1, which ends the loop. Empty text yields no events and
    // no error.
    while (start <= text.size()) {
        const auto newline = text.find('\n', start);
        std::string_view line = text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (Trim(line).empty()) continue;

        // Events already read are dropped, so a failed parse never hands back part of a script.
        auto fail = [&](const std::string& why) {
            parsed.events.clear();
            parsed.error = "inputs line " + std::to_string(lineNumber) + ": " + why;
            return parsed;
        };
        const auto fields = SplitTabs(Trim(line));
        if (fields.size() != 3) return fail("expected three tab-separated fields: time lane down|up");
        InputEvent event;
        if (!ParseNumber(fields[0], event.time) || event.time < 0)
            return fail("the time must be a number of seconds, 0 or more, found '" + std::string(fields[0]) + "'");
        double lane = 0;
        // Read as a double, "2.0" passes as lane 2 and "1.5" does not. The range is checked before
        // the cast, which would be undefined for a huge value.
        if (!ParseNumber(fields[1], lane) || lane != std::floor(lane))
            return fail("the lane must be a whole number, found '" + std::string(fields[1]) + "'");
        if (lane < 0 || lane > 3) return fail("the lane must be 0 to 3, found " + std::string(fields[1]));
        event.lane = static_cast<int>(lane);
        if (fields[2] == "down")
            event.down = true;
        else if (fields[2] == "up")
            event.down = false;
        else
            return fail("the action must be down or up, found '" + std::string(fields[2]) + "'");
        parsed.events.push_back(event);
    }
    // SimulationPlatform walks the events with one forward index, so a later press placed first
    // would hold back the earlier ones.
    std::stable_sort(parsed.events.begin(), parsed.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return parsed;
}

}  // namespace bopper
