// EaseType: the easing equations on a normalised time, from 0 to 1.
#include "variables/EaseType.h"

#include <cmath>
#include <numbers>

namespace ember::vs2 {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the usual overshoot of the back curves (about 10%)

float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 0.3f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * 2.0f * kPi / period);
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * 2.0f * kPi / period) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 0.3f * 1.5f;
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - period / 4.0f) * 2.0f * kPi / period);
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

}  // namespace

float EvaluateEase(EaseType ease, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case EaseType::easeInQuad: return t * t;
        case EaseType::easeOutQuad: return 1.0f - u * u;
        case EaseType::easeInOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case EaseType::easeInCubic: return t * t * t;
        case EaseType::easeOutCubic: return 1.0f - u * u * u;
        case EaseType::easeInOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case EaseType::easeInQuart: return t * t * t * t;
        case EaseType::easeOutQuart: return 1.0f - u * u * u * u;
        case EaseType::easeInOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case EaseType::easeInQuint: return t * t * t * t * t;
        case EaseType::easeOutQuint: return 1.0f - u * u * u * u * u;
        case EaseType::easeInOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        case EaseType::easeInSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine: return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
        case EaseType::easeInExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case EaseType::easeOutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::easeInOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
        case EaseType::easeInCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case EaseType::easeOutCirc: return std::sqrt(1.0f - u * u);
        case EaseType::easeInOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (1.0f + std::sqrt(1.0f - 4.0f * u * u));
        case EaseType::linear: return t;
        case EaseType::spring: {
            // A damped wobble that settles on 1.
            if (t == 1.0f) return 1.0f;
            const float wobble = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t;
            return wobble * (1.0f + 1.2f * u);
        }
        case EaseType::easeInBounce: return 1.0f - OutBounce(u);
        case EaseType::easeOutBounce: return OutBounce(t);
        case EaseType::easeInOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
        case EaseType::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case EaseType::easeOutBack: return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
        case EaseType::easeInOutBack: {
            constexpr float s = kBack * 1.525f;
            if (t < 0.5f) {
                const float v = 2.0f * t;
                return 0.5f * v * v * ((s + 1.0f) * v - s);
            }
            const float v = 2.0f * t - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        case EaseType::easeInElastic: return InElastic(t);
        case EaseType::easeOutElastic: return OutElastic(t);
        case EaseType::easeInOutElastic: return InOutElastic(t);
        case EaseType::punch: {
            if (t == 0.0f || t == 1.0f) return 0.0f;
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / period);
        }
    }
    return t;
}

}  // namespace ember::vs2
