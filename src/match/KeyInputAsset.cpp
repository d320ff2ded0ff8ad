// Pressing and releasing a lane key.
#include "match/KeyInputAsset.h"

namespace bopper {

// Keeps one flag per lane key and notifies only when it flips, creating the value on first use. A
// second press or release in a row ends at the warning, so listeners can take each notification as
// a real transition.
const reflect::ClassInfo<KeyInput>& KeyInput::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<KeyInput> info{Field("keyIndex", &KeyInput::keyIndex), Field("isDown", &KeyInput::isDown)};
    return info;
}

void KeyInputAsset::OnKeyDown(double eventTime) {
    if (!_value) _value = std::make_shared<KeyInput>();
    if (_value->isDown) {
        LogWarning("Already down? " + Name());
        return;
    }
    _value->isDown = true;
    _pressTime = eventTime;
    FinishEditValueDirectly();
}

void KeyInputAsset::OnKeyUp() {
    if (!_value) _value = std::make_shared<KeyInput>();
    if (!_value->isDown) {
        LogWarning("Already up? " + Name());
        return;
    }
    _value->isDown = false;
    FinishEditValueDirectly();
}

}  // namespace bopper
