// Toggle: changing the value and publishing the change.
#include "engine/ui/Toggle.h"

#include "engine/ui/GuardedInvoke.h"

namespace bopper {

void Toggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) return;
    _isOn = isOn;
    ui_detail::GuardedInvoke(onValueChanged, "[Toggle] | onValueChanged", *this, isOn);
}

bool Toggle::Click() {
    if (!IsClickable()) return false;
    SetIsOn(!_isOn);
    return true;
}

}  // namespace bopper
