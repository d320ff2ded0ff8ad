// EaseType: the easing equations on a normalised time, from 0 to 1.
#include "variables/EaseType.h"

#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace ember::vs2 {
namespace {

using bopper::Ease;

constexpr float kPi = std::numbers::pi_v<float>;

// The curves the engine's tweens share, by the position of their EaseType value (spring and
// punch, which only visual states use, are computed here).
constexpr Ease kShared[] = {
    Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,  Ease::OutQuart,  Ease::InOutQuart,  Ease::InQuint,  Ease::OutQuint,  Ease::InOutQuint,
    Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InExpo,   Ease::OutExpo,   Ease::InOutExpo,
    Ease::InCirc,   Ease::OutCirc,   Ease::InOutCirc,   Ease::Linear,   Ease::Linear /* spring */,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InBack,   Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

}  // namespace

float EvaluateEase(EaseType ease, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case EaseType::spring: {
            // A damped wobble that settles on 1.
            if (t == 1.0f) return 1.0f;
            const float wobble = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t;
            return wobble * (1.0f + 1.2f * u);
        }
        case EaseType::punch: {
            if (t == 0.0f || t == 1.0f) return 0.0f;
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / period);
        }
        default: break;
    }
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(kShared) ? bopper::EvaluateEase(kShared[index], t) : t;
}

}  // namespace ember::vs2
