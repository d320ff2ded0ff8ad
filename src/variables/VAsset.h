// VAsset: the base of every variable asset — a stored, named, shared value whose
// changes are announced through its `onChange` event and reported up to the class
// asset whose field it mirrors.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/RawValue.h"
#include "variables/Interfaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ember::va2 {

using bopper::reflect::RawValue;
class VEvent;

class VAsset : public bopper::Asset {
public:
    // Flags, in their stored order.
    bool readOnly = false;
    bool debugChange = false;
    bool check4Changes = true;
    bool bubbleEvents = true;
    std::string _variableName;
    VAsset* parent = nullptr;   // the class asset whose field this asset mirrors
    std::string idFromParent;   // the name of that field
    VEvent* onChange = nullptr; // triggered on every reported change; may be unassigned
    // Authoring-tool display settings; no effect at run time.
    std::string subName;
    bool drawDefault = false;
    bool allowDelete = false;
    bool pauseOnChange = false;

    VAsset() = default;

    // Reports a change: own event, then the parent (when bubbling).
    virtual void TriggerChange(bool bubble);
    virtual RawValue GetRawValue() const = 0;
    // Sets from a boxed value; true if stored. A value of the wrong type throws ConversionError.
    virtual bool SetRawValue(const RawValue& raw, std::optional<bool> overrideCheck4Changes = std::nullopt,
                             std::optional<bool> overrideBubble = std::nullopt, bool triggerChange = true) = 0;
    virtual void SetValueRaw(const RawValue& raw, bool check4Changes, bool bubble);
    virtual RawValue GetValueRaw() const;

    RawValue rawValue() const { return GetRawValue(); }
    void rawValue(const RawValue& value) { SetRawValue(value, std::nullopt, std::nullopt, true); }

    template <class T>
    T GetValueT() const {
        return bopper::reflect::Unbox<T>(GetRawValue());
    }

    // For callers that changed the held object in place or wrote `_value` directly:
    // stores the same value again with the change check off, so the change is reported.
    void FinishEditValueDirectly();

    // The key name: the lower-cased asset name with "." replaced by "_", cached.
    const std::string& variableName();

    void LogWarning(std::string_view message) const;

    // When `debugChange` is set, writes `format` with every "{n}" replaced by the text of
    // the n-th argument ("{{" and "}}" give a brace). Nothing is formatted otherwise.
    template <class... A>
    void DebugChange(std::string_view format, const A&... args) const {
        if (!debugChange) return;
        const std::string texts[] = {std::string(), ArgText(args)...};
        WriteDebugChange(format, texts + 1, sizeof...(A));
    }

    void Editor_PauseOnChange() {}
    void Editor_MarkAsDirty() {}

    // Set when this asset mirrors child assets; saves a type test on every set.
    virtual IParentAsset* AsParentAsset() { return nullptr; }

private:
    template <class A>
    static std::string ArgText(const A& arg) {
        if constexpr (std::is_convertible_v<const A&, std::string_view>) {
            return std::string(std::string_view(arg));
        } else if constexpr (std::is_same_v<A, bool>) {
            return bopper::reflect::DisplayText(RawValue(arg));
        } else if constexpr (std::is_integral_v<A>) {
            return std::to_string(arg);
        } else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>) {
            return bopper::reflect::NumberText(arg);
        } else {
            return bopper::reflect::DisplayText(bopper::reflect::Box(arg));
        }
    }
    void WriteDebugChange(std::string_view format, const std::string* args, std::size_t count) const;
};

}  // namespace ember::va2
