// Ease: the easing curves a tween can follow, by value or by name, and their equations.
#pragma once

#include <optional>
#include <string_view>

namespace bopper {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased progress at `t`, which is clamped to 0..1. Every curve gives exactly 0 at 0 and 1 at 1;
// Back and Elastic leave 0..1 in between. NaN counts as 0.
float EvaluateEase(Ease ease, float t);

// "InOutCubic" for Ease::InOutCubic.
const char* EaseName(Ease ease);

// Reads a curve's name regardless of case, hyphens, underscores and spaces ("InOutCubic",
// "in-out-cubic", "in_out_cubic"); the long family names are accepted too ("out-quadratic",
// "in-sinusoidal", "out-exponential", "in-out-circular", "quartic", "quintic"). Nothing for an
// unknown name.
std::optional<Ease> ParseEase(std::string_view name);
// ParseEase, or Linear with a warning naming the text.
Ease EaseFromName(std::string_view name);

}  // namespace bopper
