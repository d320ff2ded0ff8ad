// VSPropertyBase: one recorded member of a visual state: the value it takes in each state and the
// accessor that writes it. VSProperty<T> is the typed record; numbers, vectors and colours blend
// smoothly during an animated change, other values (flags, text, references) switch at halfway.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "variables/VSGetSet.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ember::vs2 {

enum class OverrideType { None = 0, Curve = 1, PercentOnLifeTime = 2, MinMax = 3 };

// How one property follows the eased amount (0 to 1) of an animated change.
struct AnimOverrideData {
    OverrideType type = OverrideType::None;
    std::function<float(float)> curve;
    float min = 0.0f;
    float max = 1.0f;

    // None: as it is. Curve: through `curve` (as it is without one). PercentOnLifeTime: the property
    // moves only while the change is between `min` and `max` of its course. MinMax: it goes from `min`
    // to `max` of the way while the change runs its whole course.
    float Apply(float amount) const {
        switch (type) {
            case OverrideType::None: return amount;
            case OverrideType::Curve: return curve ? curve(amount) : amount;
            case OverrideType::PercentOnLifeTime: {
                if (!(max > min)) return amount >= max ? 1.0f : 0.0f;
                const float at = (amount - min) / (max - min);
                return at < 0.0f ? 0.0f : (at > 1.0f ? 1.0f : at);
            }
            case OverrideType::MinMax: return min + (max - min) * amount;
        }
        return amount;
    }
};

class VSPropertyBase {
public:
    // The states a new recording has room for.
    static constexpr int nStates = 2;

    virtual ~VSPropertyBase() = default;

    // Which of the recorded objects owns the member (authoring).
    int objectIndex = 0;
    AnimOverrideData animOverrideData;
    // Left out of every state change.
    bool isIgnore = false;
    // The recorded values are object references.
    bool isReference = false;
    bool isStructValue = false;
    // The member's path, as text ("m_Color", "localPosition.y"), for messages and authoring.
    std::string property;

    // Writes the recorded value of `state`. Nothing for a state below 0, beyond the recorded ones or
    // without a value, without an accessor, or when the member's owner is gone.
    virtual void SetState(int state) = 0;
    // Writes the value `amount` of the way from state `from` to state `to` (after animOverrideData).
    // Without a value for `to` nothing is written; without one for `from`, `to`'s value is.
    virtual void Blend(int from, int to, float amount) = 0;
    virtual bool HasValue(int state) const = 0;
};

template <class T>
struct VSBlend {
    static constexpr bool smooth = std::is_floating_point_v<T> || std::is_integral_v<T>;
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (std::is_floating_point_v<T>) {
            return a + (b - a) * static_cast<T>(t);
        } else {
            return static_cast<T>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
        }
    }
};
template <>
struct VSBlend<bool> {
    static constexpr bool smooth = false;
    static bool Lerp(bool a, bool b, float t) { return t >= 0.5f ? b : a; }
};
template <>
struct VSBlend<bopper::Vector3> {
    static constexpr bool smooth = true;
    static bopper::Vector3 Lerp(bopper::Vector3 a, bopper::Vector3 b, float t) { return a + (b - a) * t; }
};
template <>
struct VSBlend<bopper::Color> {
    static constexpr bool smooth = true;
    static bopper::Color Lerp(bopper::Color a, bopper::Color b, float t) { return bopper::Color::Lerp(a, b, t); }
};

template <class T>
class VSProperty : public VSPropertyBase {
public:
    // The recorded value per state; an empty slot leaves the member as it is in that state.
    std::vector<std::optional<T>> stateValues;
    std::unique_ptr<VSGetSet<T>> _field;

    VSProperty() {
        stateValues.resize(nStates);
        isReference = std::is_pointer_v<T>;
    }

    void SetState(int state) override {
        if (const T* value = Value(state)) Write(*value);
    }

    void Blend(int from, int to, float amount) override {
        const T* target = Value(to);
        if (!target) return;
        const T* source = Value(from);
        if (!source) {
            Write(*target);
            return;
        }
        const float t = animOverrideData.Apply(amount);
        if constexpr (VSBlend<T>::smooth) {
            Write(VSBlend<T>::Lerp(*source, *target, t));
        } else {
            Write(t >= 0.5f ? *target : *source);
        }
    }

    bool HasValue(int state) const override { return Value(state) != nullptr; }

private:
    const T* Value(int state) const {
        if (state < 0 || state >= static_cast<int>(stateValues.size())) return nullptr;
        const std::optional<T>& slot = stateValues[static_cast<std::size_t>(state)];
        return slot ? &*slot : nullptr;
    }

    void Write(const T& value) {
        if (_field && _field->IsAlive()) _field->SetValue(value);
    }
};

}  // namespace ember::vs2
