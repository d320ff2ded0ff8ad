// Fuzz target: the scripted presses of `bopper simulate --inputs`, and what the parser promises
// about what it accepts.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "app/SimulationInputs.h"

#include <cmath>

namespace bopper::fuzz {

int FuzzSimulationInputs(const std::uint8_t* data, std::size_t size) {
    const ParsedInputs parsed = ParseSimulationInputs(TextOf(data, size));
    if (!parsed.error.empty()) {
        BOPPER_FUZZ_CHECK(parsed.events.empty());
        BOPPER_FUZZ_CHECK(parsed.error.rfind("inputs line ", 0) == 0);
        return 0;
    }
    for (std::size_t i = 0; i < parsed.events.size(); ++i) {
        const InputEvent& e = parsed.events[i];
        BOPPER_FUZZ_CHECK(std::isfinite(e.time) && e.time >= 0);
        BOPPER_FUZZ_CHECK(e.lane >= 0 && e.lane <= 3);
        if (i > 0) BOPPER_FUZZ_CHECK(parsed.events[i - 1].time <= e.time);
    }
    return 0;
}

}  // namespace bopper::fuzz
