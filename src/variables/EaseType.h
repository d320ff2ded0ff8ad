// EaseType and LoopType: the easing curves and the looping of a visual state's animated change,
// in their stored order, and the curves' equations.
#pragma once

namespace ember::vs2 {

enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

enum class LoopType { None = 0, Pingpong = 1, Restart = 2 };

// The eased progress at `t` (clamped to 0..1; NaN counts as 0). Every curve but punch runs from 0 at
// 0 to 1 at 1; spring, back and elastic overshoot on the way; punch is a kick that dies back to 0.
// An unknown value eases linearly.
float EvaluateEase(EaseType ease, float t);

}  // namespace ember::vs2
