// BPMInfo: a tempo record — the tempo, its beat and step lengths, and where it begins.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <cstdint>

namespace bopper {

struct BPMInfo {
    std::int32_t BPM = 0;
    float Crochet = 0;        // ms per beat: 60 / BPM * 1000
    float stepCrochet = 0;    // ms per step: Crochet / 4
    float position = 0;       // ms into the song where this tempo begins
    std::int32_t step = 0;    // steps from the start to where this tempo begins
    std::int32_t lengthInSteps = 0;  // steps played at the previous tempo since the previous change

    BPMInfo() = default;
    explicit BPMInfo(std::int32_t bpm);
    // Recomputes the beat and step lengths from BPM (single precision; a tempo of 0 gives infinities).
    BPMInfo& CalculateCrochet();

    static const reflect::ClassInfo<BPMInfo>& Reflection();
};

}  // namespace bopper
