// ChartWriter: a planned song as the chart document the game imports, one difficulty at a
// time: {"song","bpm","needVoices","theme","speed","notes":[section...]}, each section's notes
// as [time ms, lane 0-3, hold ms] in time order.
#pragma once

#include "SongPlan.h"

#include <string>

namespace songgen {

class ChartWriter {
public:
    static std::string Write(const SongPlan& plan, Difficulty difficulty);
};

}  // namespace songgen
