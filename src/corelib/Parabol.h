// Parabol: a jump arc over t from 0 to 1 — height y0 + v0·t + g·t²/2 — made to start at one
// height, land at another and peak a given height above the higher of the two.
#pragma once

namespace com::vellum {

struct Parabol {
    float g = 0.0f;
    float v0 = 0.0f;
    float y0 = 0.0f;

    // Starts at hA (t = 0), ends at hB (t = 1), peaks hJump above max(hA, hB). A negative hJump
    // (an arc that could not reach both ends) is taken as 0, with a warning.
    static Parabol Calculate(float hA, float hB, float hJump);
    float GetY(float t) const { return y0 + v0 * t + g * t * t * 0.5f; }
};

}  // namespace com::vellum
