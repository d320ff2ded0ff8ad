// GenerateBeatInfo: the timeline builder's running record, as each handler sees it
// for the section it is adding nodes for.
#pragma once

#include <cstdint>

namespace bopper {

struct GenerateBeatInfo {
    std::int32_t totalSteps = 0;         // steps of all previous sections
    float totalPos = 0;                  // ms: where this section starts
    std::int32_t noteIndex = 0;          // notes in all previous sections
    std::int32_t curBPM = 0;             // the first section's tempo, for the whole build
    std::int32_t curBPMTotalLength = 0;  // steps since the start or the last tempo-change node

    // One beat in seconds.
    float CrochetInSecs() const { return 60.0f / static_cast<float>(curBPM); }
};

}  // namespace bopper
