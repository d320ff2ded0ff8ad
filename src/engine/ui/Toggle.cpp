// Toggle: changing the value, showing it and publishing the change.
#include "engine/ui/Toggle.h"

#include "engine/ui/GuardedInvoke.h"
#include "engine/ui/Image.h"

namespace bopper {

void Toggle::ShowValue() {
    if (graphic) graphic->SetEnabled(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    ShowValue();
}

void Toggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) return;
    _isOn = isOn;
    ShowValue();
    ui_detail::GuardedInvoke(onValueChanged, "[Toggle] | onValueChanged", *this, isOn);
}

bool Toggle::Click() {
    if (!IsClickable()) return false;
    SetIsOn(!_isOn);
    return true;
}

}  // namespace bopper
