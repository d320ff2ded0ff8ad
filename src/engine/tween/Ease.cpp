// Ease: the standard easing equations (power, sine, exponential, circular, back, elastic, bounce).
#include "engine/tween/Ease.h"

#include "engine/log/Log.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace bopper {
namespace {

// Turns a linear progress into an eased one and maps curves to and from their names. EvaluateEase
// settles the ends and NaN itself, then passes what lies strictly between to Evaluate, which works
// in double. Names go the other way: ParseEase reduces both the given text and each table entry to
// one plain form, and the matching index is the enum value. EaseFromName adds the Linear fallback.
constexpr double kPi = std::numbers::pi;
// Overshoot of the Back curves (about 10 % past the end), and its scaled form for InOutBack.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Must follow the order of the Ease enum: EaseName indexes it by enum value and ParseEase casts
// the index back.
constexpr std::array<const char*, 31> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// Compares the declared array size with the enum, taking InOutBounce as its last value; the order
// of the names is not checked.
static_assert(kNames.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1, "one name per curve");

// Four parabolas of equal curvature that meet at 1. Each branch moves t to the centre of its arc,
// and the added constant is that arc's lowest value. The second arc is centred on 1.5 / 2.75 with
// a low of 0.75; half a unit of 1 / 2.75 to either side adds 0.25, which brings it back to 1.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double InPower(double t, int power) { return std::pow(t, power); }
// The In curve turned round: 1 - In(1 - t).
double OutPower(double t, int power) { return 1.0 - std::pow(1.0 - t, power); }
double InOutPower(double t, int power) {
    return t < 0.5 ? std::pow(2.0, power - 1) * std::pow(t, power) : 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// t strictly between 0 and 1.
double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // The exponentials only come near their ends: this one would give 2^-10, about 0.001, at t
        // = 0. EvaluateEase supplies the exact 0 and 1.
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        // Negative until t reaches kBack / (kBack + 1), about 0.63; at t = 0.5 it is about -0.088.
        case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5) return (4.0 * t * t * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0;
            const double u = 2.0 * t - 2.0;
            return (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0;
        }
        case Ease::InElastic:
            // The sine repeats every 0.3 of t, and the 10.75 shifts its phase so that the curve
            // arrives at exactly 1 when t is 1.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPi / 3.0));
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        case Ease::InOutElastic: {
            // Both halves reach 0.5 at t = 0.5, where the angle is -1.125 * c, or -pi / 2, and the
            // sine is -1.
            const double c = 2.0 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
        }
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed and half height, the first one
            // mirrored.
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

// Lower case without separators, with the long family names cut to the short ones.
std::string Normalise(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the unsigned cast.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    static constexpr std::pair<std::string_view, std::string_view> kLong[] = {
        {"quadratic", "quad"}, {"sinusoidal", "sine"}, {"exponential", "expo"},
        {"circular", "circ"},  {"quartic", "quart"},   {"quintic", "quint"},
    };
    for (const auto& [longName, shortName] : kLong) {
        // Something must precede the family name: "outquadratic" becomes "outquad", but a bare
        // "quadratic" stays as it is and matches no curve.
        if (out.size() > longName.size() && out.ends_with(longName)) {
            out.replace(out.size() - longName.size(), longName.size(), shortName);
            break;
        }
    }
    return out;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Evaluate(ease, static_cast<double>(t)));
}

const char* EaseName(Ease ease) {
    // A negative value wraps to a huge index here, so the one bound check below covers both sides.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    const std::string wanted = Normalise(name);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // Table names pass through Normalise too, so both sides are compared in the same form.
        if (Normalise(kNames[i]) == wanted) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
    if (auto ease = ParseEase(name)) return *ease;
    Log::Warning("[Tween] | EaseFromName | unknown ease \"" + std::string(name) + "\"; using Linear");
    return Ease::Linear;
}

}  // namespace bopper
