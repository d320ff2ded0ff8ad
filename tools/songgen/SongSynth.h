// SongSynth: the two audio tracks of a planned song, as mono samples. The band track holds
// drums, bass and chord pads following the bars; the voice track sings every planned note of
// both singers at its pitch — the opponent in a low, reedy voice, the player in a higher,
// rounder one — holding the long notes. Noise comes from a fixed seed.
#pragma once

#include "SongPlan.h"

#include <vector>

namespace songgen {

class SongSynth {
public:
    static constexpr int kSampleRate = 22050;

    static std::vector<float> Instrumental(const SongPlan& plan, std::uint32_t seed);
    static std::vector<float> Voices(const SongPlan& plan);
};

}  // namespace songgen
