// AnimationClip: building the clip and sampling its scale track.
#include "engine/render/AnimationClip.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Builds a clip whose events and scale keys lie within its length and in time order, then reads
// scales from it. The constructor settles the length first, because ClampTime bounds every added
// time by it. SampleScale walks the keys front to back and relies on the order that the insertions
// keep.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : Asset(std::move(name)), _length(length), _loop(loop) {
    if (!(std::isfinite(_length) && _length >= 0.0f)) {
        Log::Warning("[AnimationClip] | " + Name() + " | length must be 0 or more, using 0");
        _length = 0.0f;
    }
    // Tested after the length is corrected, so a looping clip given an invalid length also ends up
    // playing once.
    if (_loop && _length == 0.0f) {
        Log::Warning("[AnimationClip] | " + Name() + " | a clip of length 0 cannot loop, playing it once");
        _loop = false;
    }
}

float AnimationClip::ClampTime(float time, const char* what) const {
    if (std::isfinite(time) && time >= 0.0f && time <= _length) return time;
    // NaN is handled apart because std::clamp would return it unchanged, and a NaN time would
    // break the ordering upper_bound needs. Infinity goes to the length.
    const float clamped = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, _length);
    Log::Warning("[AnimationClip] | " + Name() + " | " + what + " time " + std::to_string(time) +
                 " is outside the clip, using " + std::to_string(clamped));
    return clamped;
}

void AnimationClip::AddEvent(float time, std::string name) {
    time = ClampTime(time, "event");
    const auto at = std::upper_bound(_events.begin(), _events.end(), time,
                                     [](float t, const Event& e) { return t < e.time; });
    _events.insert(at, Event{time, std::move(name)});
}

void AnimationClip::AddScaleKey(float time, Vector3 scale) {
    time = ClampTime(time, "scale key");
    const auto at = std::upper_bound(_scaleKeys.begin(), _scaleKeys.end(), time,
                                     [](float t, const ScaleKey& k) { return t < k.time; });
    _scaleKeys.insert(at, ScaleKey{time, scale});
}

Vector3 AnimationClip::SampleScale(double time) const {
    if (_scaleKeys.empty()) return {1.0f, 1.0f, 1.0f};
    if (time <= _scaleKeys.front().time) return _scaleKeys.front().scale;
    for (std::size_t i = 1; i < _scaleKeys.size(); ++i) {
        const ScaleKey& next = _scaleKeys[i];
        // Two keys at the same time make a jump: that exact time gives the first key's scale, and
        // later times start from the second.
        if (time > next.time) continue;
        const ScaleKey& prev = _scaleKeys[i - 1];
        const double span = next.time - prev.time;
        // With keys at 1 and 3, time 1.5 gives t = 0.25, so a scale going from 1 to 2 reads 1.25.
        const float t = span > 0.0 ? static_cast<float>((time - prev.time) / span) : 1.0f;
        return prev.scale + (next.scale - prev.scale) * t;
    }
    return _scaleKeys.back().scale;
}

}  // namespace bopper
