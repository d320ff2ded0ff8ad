// HoldChecks: where the checks of a long note fall. Both the arrows (tail checks) and the judge
// (hold checks) place one every third of a beat, at the first section's tempo, from the second
// point up to the last but one.
#pragma once

#include <cmath>

namespace bopper {

struct HoldChecks {
    // More checks than this for one note is a broken chart (at 150 BPM, hours of holding).
    static constexpr int kMaxCount = 100000;

    // The number of points of a hold of `sustainLength` ms with one point every `spacing` seconds:
    // the nearest integer to (sustainLength / 1000 + 1/3) / spacing, halves to the even neighbour.
    // Checks go at points 2 to count - 1, so a count below 3 means none. 0 without a usable spacing
    // (a tempo of 0 or less); -1 when the count is not a number or above kMaxCount (the caller
    // reports it).
    static int Count(float sustainLength, float spacing) {
        if (!(spacing > 0.0f) || !std::isfinite(spacing)) return 0;
        const float q = (sustainLength / 1000.0f + 0.33333334f) / spacing;
        if (!std::isfinite(q) || q > static_cast<float>(kMaxCount)) return -1;
        if (q <= 0.0f) return 0;
        const float below = std::floor(q);
        const float rest = q - below;
        int n = static_cast<int>(below);
        if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
        return n;
    }
};

}  // namespace bopper
