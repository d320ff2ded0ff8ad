// SpriteRenderer: shows a sprite in the world at its object's transform, tinted and flipped,
// drawn in sorting order (higher in front). Disabling the component hides it. In Sliced and
// Tiled mode the sprite is stretched or repeated to `size` (world units) instead of its own
// size, which is how a long note's tail gets its length. While active and enabled it is in its
// engine's render registry.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Vector2.h"

#include <cstdint>

namespace bopper {


class SpriteRenderer : public Component {
public:
    enum class DrawMode { Simple, Sliced, Tiled };

    // Not owned; none draws nothing.
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    DrawMode drawMode = DrawMode::Simple;
    // Drawn size in Sliced and Tiled mode; ignored in Simple mode.
    Vector2 size{1.0f, 1.0f};

    // What a frame would show: enabled, on an active object, with a sprite.
    bool IsVisible() const { return IsActiveAndEnabled() && sprite != nullptr; }
    // Whether the last drawn frame showed it inside a camera's view. Its object's components hear
    // OnBecameVisible and OnBecameInvisible when this changes; a renderer that is disabled reads
    // unseen at once, without a call (its object may be going).
    bool IsSeenByCamera() const { return _seen; }
    // Width and height in local units: the sprite's own size in Simple mode, `size` otherwise.
    Vector2 DrawnSize() const {
        if (drawMode != DrawMode::Simple) return size;
        return sprite ? sprite->WorldSize() : Vector2{};
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList;
    friend class RenderRegistry;
    RenderSlot _renderSlot;
    std::uint64_t _seenInBuild = 0;
    bool _seen = false;
};

}  // namespace bopper
