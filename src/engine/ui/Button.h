// Button: a screen element that runs its onClick listeners when it is clicked — by the input
// module when a pointer is pressed and released over it, or by code and tests through Click().
// A button that is not interactable, or is disabled or on an inactive object, ignores clicks.
//
// Publishes: onClick.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"

namespace bopper {

class Button : public Component {
public:
    bool interactable = true;
    ListenerList<void()> onClick;

    bool IsClickable() const { return interactable && IsActiveAndEnabled(); }
    // True when the click was delivered. A listener's exception is logged and the others still ran
    // up to it; the click still counts as delivered.
    bool Click();
};

}  // namespace bopper
