// AnimationCurve: a value authored over time as keys (time, value and the slopes either side),
// smooth between keys (cubic Hermite) and held at the first and last key outside them. Screens
// and elements animate along one: a key at 0 and one at 0.3 s make a move of 0.3 s.
#pragma once

#include <vector>

namespace bopper {

class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        // Slopes (value per second) arriving at and leaving the key.
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends at rest (flat slopes).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Kept in time order; a key at the time of another replaces it. A time that is not finite is
    // refused.
    void AddKey(Key key);
    const std::vector<Key>& Keys() const { return _keys; }
    std::size_t Length() const { return _keys.size(); }
    // Last key's time minus the first's; 0 with fewer than two keys.
    float Duration() const;
    // 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

}  // namespace bopper
