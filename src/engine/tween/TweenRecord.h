// TweenRecord: one slot of a TweenManager's pool: what a tween drives, how it runs and where it is.
// Only the tween module reads it; slots are reused, and a generation tells a handle whether its
// tween is still the one in the slot.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/events/Lifetime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakePath.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <variant>

namespace bopper {

// A value of the target, read and written through the caller's functions.
template <class T>
struct TweenChannel {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
};

struct TweenRecord {
    enum class State : std::uint8_t { Free, Running, Ended };

    State state = State::Free;
    // The start value has been read (the delay is over).
    bool started = false;
    bool unscaled = false;
    bool isShake = false;
    std::uint32_t generation = 0;

    const void* target = nullptr;
    LivenessToken targetLife;
    LivenessToken link;

    // The tween's clocks at creation: scaled and real time of the frame it was made in.
    double bornScaled = 0.0;
    double bornUnscaled = 0.0;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;

    std::variant<TweenChannel<float>, TweenChannel<Vector3>, TweenChannel<Color>> channel;

    // Shakes: the settings of the path, kept to build it again under a new seed.
    Vector3 shakeStrength{0.0f, 0.0f, 0.0f};
    int shakeVibrato = 10;
    float shakeRandomness = 90.0f;
    bool shakeFadeOut = true;
    ShakePath shakePath;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    bool IsRunning() const { return state == State::Running; }
    bool IsTargetAlive() const { return targetLife.IsAlive() && link.IsAlive(); }
    void BuildShake(std::uint64_t seed) {
        shakePath = ShakePath(duration, shakeStrength, shakeVibrato, shakeRandomness, shakeFadeOut, seed);
    }
};

}  // namespace bopper
