// ShakePath: the offsets a shake passes through, worked out from a seed so that the same seed
// always shakes the same way. The path leaves from zero, swings to a point roughly opposite the
// last one about `vibrato` times a second (each point turned off the straight swing by up to
// `randomness` degrees, and shrinking towards the end when it fades out), and comes back to zero.
#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>

namespace bopper {

class ShakePath {
public:
    ShakePath() = default;
    // `strength` is the largest offset per axis (its absolute value is used). Vibrato below 1 counts
    // as 1; randomness is clamped to 0..180; a negative or non-finite duration counts as 0.
    ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut, std::uint64_t seed);

    // The offset at `progress` (0..1, clamped): exactly zero at both ends, never beyond `strength`
    // on any axis.
    Vector3 OffsetAt(float progress) const;

    // Swings between the two ends: at least 2.
    int SegmentCount() const { return _segments; }

private:
    Vector3 Point(int index) const;

    Vector3 _strength{0.0f, 0.0f, 0.0f};
    float _randomness = 90.0f;
    bool _fadeOut = true;
    std::uint64_t _seed = 0;
    int _segments = 2;
    double _firstAngle = 0.0;
};

}  // namespace bopper
