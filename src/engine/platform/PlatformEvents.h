// PlatformEvents: what a platform reports to the engine while it polls: quit, focus, pause, the
// screen's size and the player's input (in the engine's own input vocabulary).
#pragma once

#include "engine/input/InputEvents.h"
#include "engine/render/Vector2.h"

#include <string_view>

namespace bopper {

class PlatformEvents {
public:
    virtual void OnQuitRequested() = 0;
    virtual void OnFocusChanged(bool hasFocus) = 0;
    virtual void OnPauseChanged(bool paused) = 0;

    // Input; a receiver that takes none keeps these empty.
    // The size, in pixels, of the space pointer positions are given in.
    virtual void OnScreenResized(Vector2 /*size*/) {}
    virtual void OnKey(const KeyEvent& /*event*/) {}
    virtual void OnPointer(const PointerEvent& /*event*/) {}
    virtual void OnWheel(const WheelEvent& /*event*/) {}
    // Typed text, UTF-8 (one character or an input method's whole composition).
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnControllerButton(const ControllerButtonEvent& /*event*/) {}
    virtual void OnControllerAdded(int /*controllerId*/) {}
    virtual void OnControllerRemoved(int /*controllerId*/) {}

protected:
    ~PlatformEvents() = default;
};

}  // namespace bopper
