// ScreenCapture: the application's screen as a picture — the frame of the engine's renderer (a
// window's, or an offscreen target's) drawn from the scene as it stands and read back. A headless
// run without a target has no screen: it gives none, with one line in the log saying so.
#pragma once

#include "engine/render/Screenshot.h"

#include <optional>
#include <string>

namespace bopper {

class Engine;

class ScreenCapture {
public:
    static std::optional<Screenshot> Capture(Engine& engine);
    // The capture as JPEG bytes; empty when there is no screen or it cannot be encoded.
    static std::string CaptureJpeg(Engine& engine, int quality = 80);
};

}  // namespace bopper
