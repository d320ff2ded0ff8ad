// AnimationCurve: keys kept in order and the Hermite segment between two of them.
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Keeps keys sorted by time, no two sharing one, and interpolates between neighbours. The
// constructor and both factories send their keys through AddKey, so Evaluate can rely on that
// order, search it by halves and divide by a span above zero.
AnimationCurve::AnimationCurve(std::vector<Key> keys) {
    for (const Key& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // When t0 equals t1 the slope is 0 and AddKey lets the second key replace the first, leaving
    // the constant v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(Key key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Key& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time)
        *at = key;
    else
        _keys.insert(at, key);
}

float AnimationCurve::Duration() const { return _keys.size() < 2 ? 0.0f : _keys.back().time - _keys.front().time; }

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The two guards above ensure that next has a key before it and is not end().
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are per second, so span scales them to the segment's 0..1 range. Flat keys of value
    // 0 and 1 give 0.15625 at s = 0.25.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace bopper
