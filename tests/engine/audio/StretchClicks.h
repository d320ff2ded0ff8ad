// StretchClicks: a track of 5 ms clicks and the measure of each click in a rendering of it — where
// its onset is heard and how long it lasts — for the tests of playing at another speed.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <span>
#include <vector>

namespace bopper::test {

// A click as heard: from the first moment its loudness (RMS over 1 ms) comes within 20 dB of its
// peak (the onset) to the last moment it is still within 20 dB (its length counts echoes too).
struct HeardClick {
    double onset = 0.0;   // seconds
    double length = 0.0;  // seconds
    bool found = false;
};

struct ClickTrack {
    std::shared_ptr<AudioClip> clip;  // mono
    std::vector<HeardClick> clicks;   // measured on the clip itself, in its order
};

// Clicks every 0.37 s from 0.5 s (a period that meets a stretcher's frames at every phase), each 5 ms
// of noise or, `tonal`, of a 2 kHz tone.
ClickTrack MakeClickTrack(int frequency, double seconds, bool tonal);

// The loudness of a mono rendering, RMS over a centred 1 ms window.
std::vector<double> Loudness(std::span<const float> mono, int frequency);

// The click within [from, to) seconds of `loudness`; not found when that stretch is silent.
HeardClick FindClick(const std::vector<double>& loudness, double from, double to, int frequency);

}  // namespace bopper::test
