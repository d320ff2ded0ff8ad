// VAsset: the base of every variable asset — a stored, named, shared value whose
// changes are announced through its `onChange` event and reported up to the class
// asset whose field it mirrors.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/RawValue.h"
#include "variables/Interfaces.h"

#include <optional>
#include <string>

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

    // Writes the (already formatted) message when `debugChange` is set.
    void DebugChange(std::string_view message) const;

    void Editor_PauseOnChange() {}
    void Editor_MarkAsDirty() {}

    // Set when this asset mirrors child assets; saves a type test on every set.
    virtual IParentAsset* AsParentAsset() { return nullptr; }

};

}  // namespace ember::va2
