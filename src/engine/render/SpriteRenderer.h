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
    // Width and height in local units: the sprite's own size in Simple mode, `size` otherwise.
    Vector2 DrawnSize() const {
        if (drawMode != DrawMode::Simple) return size;
        return sprite ? sprite->WorldSize() : Vector2{};
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderSlot _renderSlot;
};

}  // namespace bopper
