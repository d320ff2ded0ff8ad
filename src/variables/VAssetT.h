// VAssetT: a variable asset holding one value of type T. A set stores and reports
// only a real change unless told otherwise; reading `Value()` is a plain field read.
#pragma once

#include "variables/VAsset.h"

#include <stdexcept>
#include <string>

namespace ember::va2 {

template <class T>
class VAssetT : public VAsset {
public:
    using ValueType = T;

    T _value{};

    const T& Value() const { return _value; }
    void Value(T v) { SetValue(std::move(v), std::nullopt, std::nullopt, true); }

    // The equality of the change check. Every concrete kind supplies its own.
    virtual bool IsEqualT(const T& v1, const T& v2) {
        (void)v1;
        (void)v2;
        throw std::logic_error(Name() + " ---> " + bopper::reflect::TypeNameOf<T>() +
                               " --> Descendant class must override (implement) isEqualT<T, T>");
    }

    virtual bool SetValue(T v, std::optional<bool> overrideCheck4Changes = std::nullopt,
                          std::optional<bool> overrideBubble = std::nullopt, bool triggerChange = true) {
        if (readOnly) {
            if (IsEqualT(v, _value)) return false;
            LogWarning(ToString() + " is [READONLY]\n Failed to change value " +
                       bopper::reflect::DisplayText(bopper::reflect::Box(_value)) + " --> " +
                       bopper::reflect::DisplayText(bopper::reflect::Box(v)));
            return false;
        }
        const bool check = overrideCheck4Changes.value_or(check4Changes);
        const bool bubble = overrideBubble.value_or(bubbleEvents);
        if (check && IsEqualT(v, _value)) return false;
        _value = std::move(v);
        if (IParentAsset* p = AsParentAsset()) p->CopyChangesToChildren();
        if (triggerChange) TriggerChange(bubble);
        return true;
    }

    // Stores a value read from text: the change check off and bubbling on, so it is always
    // reported. A read-only asset keeps its value (with the read-only warning) and the
    // reading fails, unless the text gives the value it already holds.
    bool StoreReadValue(T v) {
        if (readOnly && IsEqualT(v, _value)) return true;
        return SetValue(std::move(v), false, true, true);
    }

    RawValue GetRawValue() const override { return bopper::reflect::Box(_value); }

    bool SetRawValue(const RawValue& raw, std::optional<bool> overrideCheck4Changes = std::nullopt,
                     std::optional<bool> overrideBubble = std::nullopt, bool triggerChange = true) override {
        return SetValue(bopper::reflect::Unbox<T>(raw), overrideCheck4Changes, overrideBubble, triggerChange);
    }
};

// The value of a possibly missing asset: the asset's value, or T's default.
template <class T>
T ValueOf(const VAssetT<T>* asset) {
    return asset ? asset->Value() : T{};
}

}  // namespace ember::va2
