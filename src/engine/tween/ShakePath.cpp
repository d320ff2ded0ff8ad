// ShakePath: seeded shake points and the smooth swing between them.
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bopper {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A number in [0, 1) fixed by the seed, the point and which of its values is asked for.
double Unit(std::uint64_t seed, int index, int salt) {
    const std::uint64_t h = Mix(seed ^ Mix(static_cast<std::uint64_t>(index) * 4u + static_cast<std::uint64_t>(salt)));
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

ShakePath::ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                     std::uint64_t seed)
    : _strength{std::fabs(Finite(strength.x)), std::fabs(Finite(strength.y)), std::fabs(Finite(strength.z))},
      _randomness(std::clamp(Finite(randomness), 0.0f, 180.0f)),
      _fadeOut(fadeOut),
      _seed(seed) {
    const double d = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    const double swings = std::round(static_cast<double>(std::max(vibrato, 1)) * d);
    _segments = static_cast<int>(std::clamp(swings, 2.0, 100000.0));
    _firstAngle = Unit(_seed, 0, 0) * 360.0;
}

Vector3 ShakePath::Point(int index) const {
    if (index <= 0 || index >= _segments) return {0.0f, 0.0f, 0.0f};
    // Each point lies opposite the one before it, turned by up to `randomness` either way; the turn
    // does not carry over to the next point, so the swing keeps its axis on average.
    const double turn = (Unit(_seed, index, 1) * 2.0 - 1.0) * _randomness;
    const double angle = (_firstAngle + 180.0 * (index - 1) + turn) * kDegrees;
    const double tilt = (Unit(_seed, index, 2) * 2.0 - 1.0) * _randomness * 0.5 * kDegrees;
    const double size = _fadeOut ? static_cast<double>(_segments - index) / _segments : 1.0;
    return {static_cast<float>(size * _strength.x * std::cos(tilt) * std::cos(angle)),
            static_cast<float>(size * _strength.y * std::cos(tilt) * std::sin(angle)),
            static_cast<float>(size * _strength.z * std::sin(tilt))};
}

Vector3 ShakePath::OffsetAt(float progress) const {
    if (!(progress > 0.0f) || progress >= 1.0f) return {0.0f, 0.0f, 0.0f};
    const double s = static_cast<double>(progress) * _segments;
    const int index = std::min(static_cast<int>(s), _segments - 1);
    const double u = s - index;
    // Eases in and out of every point, so the motion turns smoothly at each end of a swing.
    const float w = static_cast<float>(0.5 - 0.5 * std::cos(u * std::numbers::pi));
    const Vector3 from = Point(index);
    const Vector3 to = Point(index + 1);
    return from + (to - from) * w;
}

}  // namespace bopper
