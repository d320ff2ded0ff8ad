// RenderRegistry: what an engine's frame can draw — the sprite renderers, cameras and canvases that
// are active and enabled — kept up to date as they are enabled and disabled, so that drawing a
// frame never walks the scene. Every engine owns one (engine.GetRenderables()); its lists are in
// no particular order (the render list sorts what it draws). It also holds the engine's global
// render settings and the renderer that draws its frames.
#pragma once

#include "engine/render/RenderSettings.h"

#include <cstddef>
#include <span>
#include <vector>

namespace bopper {

class Camera;
class Canvas;
class Engine;
class FrameRenderer;
class SpriteRenderer;

// Where a registered component stands in its registry's list, so leaving it needs no search.
struct RenderSlot {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index = kNone;
};

class RenderRegistry {
public:
    std::span<SpriteRenderer* const> SpriteRenderers() const { return _sprites; }
    std::span<Camera* const> Cameras() const { return _cameras; }
    std::span<Canvas* const> Canvases() const { return _canvases; }
    // What draws this engine's frames (a window's or an offscreen target's renderer); nullptr when
    // nothing does (a headless run without a target). Set and cleared by FrameRenderer.
    FrameRenderer* Screen() const { return _screen; }
    void SetScreen(FrameRenderer* screen) { _screen = screen; }

    // The engine's fog, ambient light and sky; the render list reads them every frame.
    RenderSettings settings;

    // The registry of the engine running `component`'s object; the components call these from
    // OnEnable and OnDisable. Removing what is not there does nothing.
    static void Add(SpriteRenderer& renderer);
    static void Remove(SpriteRenderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(Canvas& canvas);
    static void Remove(Canvas& canvas);

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    std::vector<SpriteRenderer*> _sprites;
    std::vector<Camera*> _cameras;
    std::vector<Canvas*> _canvases;
    FrameRenderer* _screen = nullptr;
};

}  // namespace bopper
