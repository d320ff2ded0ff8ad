// Toggle: an on/off switch of the interface. A click flips it; setting the value publishes the
// change only when it changes (the quiet setter publishes nothing, for showing a stored value).
// A toggle that is not interactable, or is disabled or on an inactive object, ignores clicks.
//
// Holds: its graphic (the mark drawn while it is on).
// Publishes: onValueChanged(isOn).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"

namespace bopper {

class Image;

class Toggle : public Component {
public:
    bool interactable = true;
    // The mark that shows the value (a tick, a filled knob): enabled while the toggle is on,
    // however the value was set. Not owned; none shows nothing.
    Image* graphic = nullptr;
    ListenerList<void(bool)> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

    bool IsClickable() const { return interactable && IsActiveAndEnabled(); }
    // Flips the value when clickable; true when it did.
    bool Click();

protected:
    void OnEnable() override { ShowValue(); }

private:
    void ShowValue();

    bool _isOn = false;
};

}  // namespace bopper
