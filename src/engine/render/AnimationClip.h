// AnimationClip: a short authored animation for the clip player: a length, played once or
// looping, with named events at points of its time and an optional scale track (linear between
// keys) applied to the playing object. Shared content, unchanged once built.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Vector3.h"

#include <string>
#include <vector>

namespace bopper {

class AnimationClip : public Asset {
public:
    struct Event {
        float time = 0.0f;
        std::string name;
    };
    struct ScaleKey {
        float time = 0.0f;
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };

    // A length that is not a number of 0 or more counts as 0, with a warning; a looping clip of
    // length 0 plays once instead, with a warning.
    AnimationClip(std::string name, float length, bool loop = false);

    std::string_view TypeName() const override { return "AnimationClip"; }

    float Length() const { return _length; }
    bool Loop() const { return _loop; }

    // Kept in time order (equal times in the order added). A time outside 0 to the length is
    // moved to the nearer end, with a warning.
    void AddEvent(float time, std::string name);
    void AddScaleKey(float time, Vector3 scale);

    const std::vector<Event>& Events() const { return _events; }
    const std::vector<ScaleKey>& ScaleKeys() const { return _scaleKeys; }
    // The track's value at `time`: the first key's before it, the last key's after it, linear between.
    // Without keys, (1, 1, 1).
    Vector3 SampleScale(double time) const;

private:
    float ClampTime(float time, const char* what) const;

    float _length;
    bool _loop;
    std::vector<Event> _events;
    std::vector<ScaleKey> _scaleKeys;
};

}  // namespace bopper
