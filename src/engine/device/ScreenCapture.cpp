// ScreenCapture: finds the renderer that draws the engine's frames and reads its target.
#include "engine/device/ScreenCapture.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace bopper {

std::optional<Screenshot> ScreenCapture::Capture(Engine& engine) {
    FrameRenderer* screen = engine.GetRenderables().Screen();
    if (!screen) {
        Log::Info("[ScreenCapture] | no screenshot: nothing draws this engine's frames (headless without a render target)");
        return std::nullopt;
    }
    return screen->Capture();
}

std::string ScreenCapture::CaptureJpeg(Engine& engine, int quality) {
    std::optional<Screenshot> shot = Capture(engine);
    return shot ? shot->EncodeJpeg(quality) : std::string();
}

}  // namespace bopper
