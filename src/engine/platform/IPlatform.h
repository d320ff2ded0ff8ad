// IPlatform: what the engine needs from the machine it runs on: a clock, frame pacing, events,
// presenting the frame, the sound output, opening addresses and the window's fullscreen mode. The headless and window platforms both implement
// it, and nothing above the engine can tell which one it runs on.
#pragma once

#include "engine/platform/PlatformEvents.h"
#include "engine/time/IClock.h"

#include <string_view>

namespace bopper {

class IAudioDevice;

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // The frame loop's clock; nothing else reads it.
    virtual const IClock& Clock() const = 0;
    // Before the frame's clock tick: a window platform waits for its pacing, the headless one moves
    // its virtual clock on by one frame.
    virtual void BeginFrame(int targetFrameRate) = 0;
    // Delivers the events gathered since the last poll, in the order they happened.
    virtual void PollEvents(PlatformEvents& events) = 0;
    // After the render phase: shows what was drawn.
    virtual void Present() = 0;
    // Opens an address in the system's browser.
    virtual void OpenURL(std::string_view url) = 0;
    // The sound output, owned by the platform and alive as long as it is; nullptr when it has none
    // (the engine's audio system then falls back to a silent device of its own, with a warning).
    virtual IAudioDevice* AudioDevice() { return nullptr; }
    // Fills the screen with the game (on) or shows it in its window (off). A platform without a
    // window has nothing to change.
    virtual void SetFullscreen(bool on) { (void)on; }
};

}  // namespace bopper
