// FrameRenderer: the render phase's drawing, and the offscreen surface target.
#include "engine/render/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"

#include <SDL.h>

namespace bopper {

// Ties drawing to the engine's render phase: the constructor subscribes Render and registers this
// object as the screen, and a frame is then a list built from the scene and handed to the backend.
// The offscreen target supplies an SDL renderer over a plain surface whose pixels can be read
// directly.
FrameRenderer::FrameRenderer(Engine& engine, SDL_Renderer* renderer, const Resources& resources, int width, int height,
                             std::filesystem::path fontPath)
    : _engine(engine), _backend(renderer, resources, std::move(fontPath)), _width(width), _height(height) {
    engine.renderPhase.Add(Delegate<void()>::Bind<&FrameRenderer::Render>(this, _lifetime.Token()));
    engine.GetRenderables().SetScreen(this);
}

FrameRenderer::~FrameRenderer() {
    _engine.renderPhase.Remove(Delegate<void()>::Bind<&FrameRenderer::Render>(this));
    // A renderer made later may have taken over as the screen; its registration must survive this
    // one's end.
    if (_engine.GetRenderables().Screen() == this) _engine.GetRenderables().SetScreen(nullptr);
}

// Takes the same path as a normal frame, so LastFrame() is replaced and the build may send
// visibility calls.
std::optional<Screenshot> FrameRenderer::Capture() {
    // Drawn again rather than read after the platform presented: a window's back buffer holds
    // nothing defined once shown.
    Render();
    return _backend.ReadPixels();
}

void FrameRenderer::SetTargetSize(int width, int height) {
    _width = width;
    _height = height;
}

void FrameRenderer::Render() {
    _list.Build(_engine, _width, _height);
    _backend.Draw(_list);
}

OffscreenTarget::OffscreenTarget(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) {
        Log::Error("[Render] | an offscreen target needs a size above 0, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Also reached when the surface failed, since the renderer then stays null.
    if (!_renderer) Log::Error(std::string("[Render] | the offscreen target cannot be made: ") + SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

OffscreenTarget::Pixel OffscreenTarget::PixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // Rows are pitch bytes apart, which may be more than width × 4.
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, _surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace bopper
