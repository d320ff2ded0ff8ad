// The variable asset base: change reporting, key names and messages.
#include "variables/VAsset.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"

#include <algorithm>
#include <cctype>

namespace ember::va2 {

void VAsset::TriggerChange(bool bubble) {
    if (onChange) onChange->Trigger();
    if (bubble && parent) {
        if (auto* p = parent->AsParentAsset()) p->OnChildAssetChange(this);
    }
}

void VAsset::SetValueRaw(const RawValue& raw, bool check, bool bubble) { SetRawValue(raw, check, bubble, true); }

RawValue VAsset::GetValueRaw() const { return GetRawValue(); }

void VAsset::FinishEditValueDirectly() { SetRawValue(GetRawValue(), false, true, true); }

const std::string& VAsset::variableName() {
    if (_variableName.empty()) {
        std::string key = Name();
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
            return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
        });
        std::replace(key.begin(), key.end(), '.', '_');
        _variableName = std::move(key);
    }
    return _variableName;
}

void VAsset::LogWarning(std::string_view message) const { bopper::Log::Warning(message); }

void VAsset::DebugChange(std::string_view message) const {
    if (debugChange) bopper::Log::Info(message);
}

}  // namespace ember::va2
