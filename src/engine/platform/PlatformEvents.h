// PlatformEvents: what a platform reports to the engine while it polls (quit, focus, pause; input later).
#pragma once

namespace bopper {

class PlatformEvents {
public:
    virtual void OnQuitRequested() = 0;
    virtual void OnFocusChanged(bool hasFocus) = 0;
    virtual void OnPauseChanged(bool paused) = 0;

protected:
    ~PlatformEvents() = default;
};

}  // namespace bopper
