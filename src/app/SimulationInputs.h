// SimulationInputs: the scripted key presses of a headless simulation, read from a text of
// tab-separated lines "time lane down|up" (song time in seconds, lane 0 to 3); "#" starts a
// comment and blank lines are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

struct InputEvent {
    double time = 0;  // song seconds
    int lane = 0;     // 0 to 3
    bool down = true;
};

struct ParsedInputs {
    std::vector<InputEvent> events;  // in time order; events at the same time keep their file order
    std::string error;               // empty when the whole text parsed: "inputs line N: ..."
};

ParsedInputs ParseSimulationInputs(std::string_view text);

}  // namespace bopper
