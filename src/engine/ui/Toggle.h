// Toggle: an on/off switch of the interface. A click flips it; setting the value publishes the
// change only when it changes (the quiet setter publishes nothing, for showing a stored value).
// A toggle that is not interactable, or is disabled or on an inactive object, ignores clicks.
//
// Publishes: onValueChanged(isOn).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"

namespace bopper {

class Toggle : public Component {
public:
    bool interactable = true;
    ListenerList<void(bool)> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn) { _isOn = isOn; }

    bool IsClickable() const { return interactable && IsActiveAndEnabled(); }
    // Flips the value when clickable; true when it did.
    bool Click();

private:
    bool _isOn = false;
};

}  // namespace bopper
