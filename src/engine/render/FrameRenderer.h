// FrameRenderer: draws an engine's frames. In the render phase of every frame it builds the render
// list for its target's size and draws it with its SDL backend; the platform then presents it.
// The window platform sets the target size as the window changes; an offscreen target has its own.
//
// Holds: the backend (textures, fonts) and the last frame's render list.
// Subscribes to: the engine's render phase. Publishes itself as the engine's screen (the one
// screen capture reads) while it lives; the last one made wins.
#pragma once

#include "engine/events/Lifetime.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"

#include <filesystem>
#include <optional>

struct SDL_Renderer;
struct SDL_Surface;

namespace bopper {

class Engine;
class Resources;

class FrameRenderer {
public:
    FrameRenderer(Engine& engine, SDL_Renderer* renderer, const Resources& resources, int width, int height,
                  std::filesystem::path fontPath = {});
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void SetTargetSize(int width, int height);
    // Builds and draws the frame now (the render phase does it every frame).
    void Render();

    // The screen as the scene stands now: the frame drawn again into the target (not presented;
    // the next frame draws over it) and read back. nullopt, with an error, when it cannot be read.
    std::optional<Screenshot> Capture();

    // What the last frame drew.
    const RenderList& LastFrame() const { return _list; }
    SdlRenderBackend& Backend() { return _backend; }

private:
    Engine& _engine;
    SdlRenderBackend _backend;
    RenderList _list;
    int _width;
    int _height;
    Lifetime _lifetime;
};

// OffscreenTarget: a surface of width × height pixels with SDL's software renderer drawing into it,
// so frames can be drawn, read and saved without a display.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False (with an error in the log) when the surface or renderer could not be made.
    bool IsValid() const { return _renderer != nullptr; }
    SDL_Renderer* Renderer() const { return _renderer; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The pixel at (x, y) from the top-left, as 0–255 channels; black outside the target.
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Pixel PixelAt(int x, int y) const;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width;
    int _height;
};

}  // namespace bopper
