// Camera: looks at the world from its object's position. Orthographic cameras see a box
// 2 × orthographicSize high and aspect × that wide; the backend clears to the background colour
// first. The target's size in pixels (the window or offscreen surface) is written by the
// renderer backend and gives the aspect; until then it is the 1920 × 1080 reference.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Vector2.h"

namespace bopper {

class SceneManager;

class Camera : public Component {
public:
    bool orthographic = true;
    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Cameras with a higher depth draw later (over the others).
    int depth = 0;
    // Candidate for Main(); other cameras (an interface camera) clear this.
    bool isMainCamera = true;
    int pixelWidth = 1920;
    int pixelHeight = 1080;

    // Width over height of the target; 1 for a target without height.
    float Aspect() const;
    // The world-space rectangle an orthographic camera sees, centred on the camera's position.
    Rect OrthographicBounds() const;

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
