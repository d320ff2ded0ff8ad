// Camera: looks at the world from its object's position. Orthographic cameras see a box
// 2 × orthographicSize high (more where minVisibleWidth asks for it) and aspect × that wide,
// showing the layers of their culling mask; the backend clears to the background colour first,
// unless the camera draws over the ones before it. The target's size in pixels (the window or
// offscreen surface) is written by the renderer backend and gives the aspect; until then it is
// the 1920 × 1080 reference.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Vector2.h"

#include <cstdint>

namespace bopper {

class SceneManager;

class Camera : public Component {
public:
    bool orthographic = true;
    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    // The least width an orthographic camera shows: on a screen too narrow for it at
    // orthographicSize the camera shows more height instead (a stage that must fit a tall phone).
    float minVisibleWidth = 0.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Cameras with a higher depth draw later (over the others).
    int depth = 0;
    // Candidate for Main(); other cameras (an interface camera) clear this.
    bool isMainCamera = true;
    // The drawing layers this camera shows, one bit per layer (SceneObject::RenderLayer).
    std::uint32_t cullingMask = ~0u;
    // A camera drawn over another one leaves what is there (false) instead of clearing first.
    bool clearBackground = true;
    int pixelWidth = 1920;
    int pixelHeight = 1080;

    // Width over height of the target; 1 for a target without height.
    float Aspect() const;
    // The world-space rectangle an orthographic camera sees, centred on the camera's position:
    // 2 × orthographicSize high, or minVisibleWidth / aspect where that is higher.
    Rect OrthographicBounds() const;
    // Whether the camera shows objects on `layer` (0 to 31; others are never shown).
    bool Shows(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
    static constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // The first enabled main camera on an active object: persistent objects first, then the
    // active scene, in creation order; nullptr if there is none.
    static Camera* Main(const SceneManager& scenes);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderSlot _renderSlot;
};

}  // namespace bopper
