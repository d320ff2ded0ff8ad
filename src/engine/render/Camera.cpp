// Camera: aspect, visible bounds and the main-camera lookup.
#include "engine/render/Camera.h"

#include "engine/core/SceneManager.h"
#include "engine/render/RenderRegistry.h"

namespace bopper {

namespace {

// Registers cameras while they are enabled and works out what they see, from the target's pixel
// size to the world rectangle. The return statements below leave the lambda alone, so once a
// camera is found the test on it skips the remaining objects.
Camera* FirstMainIn(const Scene& scene) {
    Camera* found = nullptr;
    scene.ForEachObject([&](const SceneObject& object) {
        if (found || !object.IsAlive() || object.IsDestroyRequested() || !object.IsActiveInHierarchy()) return;
        for (Camera* camera : object.GetComponents<Camera>()) {
            if (camera->IsActiveAndEnabled() && camera->isMainCamera) {
                found = camera;
                return;
            }
        }
    });
    return found;
}

}  // namespace

void Camera::OnEnable() { RenderRegistry::Add(*this); }
void Camera::OnDisable() { RenderRegistry::Remove(*this); }

float Camera::Aspect() const {
    if (pixelHeight <= 0) return 1.0f;
    return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
}

Rect Camera::OrthographicBounds() const {
    const Vector3 p = GetTransform().Position();
    const float aspect = Aspect();
    float height = 2.0f * orthographicSize;
    // At aspect 0.5 and size 5 the box is 10 high and 5 wide; a minimum width of 8 raises the
    // height to 8 / 0.5 = 16.
    if (minVisibleWidth > 0.0f && aspect > 0.0f && height * aspect < minVisibleWidth) height = minVisibleWidth / aspect;
    return Rect::FromCenter({p.x, p.y}, {height * aspect, height});
}

Camera* Camera::Main(const SceneManager& scenes) {
    if (Camera* camera = FirstMainIn(scenes.PersistentScene())) return camera;
    return FirstMainIn(scenes.ActiveScene());
}

}  // namespace bopper
