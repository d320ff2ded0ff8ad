// SongInfo: a chart — one song at one difficulty: its starting tempo and its sections
// in play order. Times in the chart are milliseconds; tempos whole beats per minute.
#pragma once

#include "match/SongSection.h"

#include <string>
#include <vector>

namespace bopper {

struct SongInfo {
    std::string song;       // not read by the match
    std::int32_t bpm = 0;   // starting tempo
    bool needVoices = false;
    std::string theme;      // not read by the match
    float speed = 0;        // not read by the match
    std::vector<SongSection> notes;

    // Converts the note arrays of every section, in order.
    void DoConversion();

    static const reflect::ClassInfo<SongInfo>& Reflection();
};

}  // namespace bopper
