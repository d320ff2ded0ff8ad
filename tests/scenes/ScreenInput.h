// ScreenInput: what a player's hands do to a headless game in the scene tests — a key or a
// controller button pressed in one frame and let go in the next, and a mouse click in the middle
// of a laid-out element (the headless screen is the 1920 × 1080 canvas).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"

namespace bopper {

struct ScreenInput {
    HeadlessPlatform& platform;
    Engine& engine;

    void Press(Key key) const {
        platform.QueueKey(key, true);
        engine.StepFrame();
        platform.QueueKey(key, false);
        engine.StepFrame();
    }
    void Press(ControllerButton button) const {
        platform.QueueControllerButton(0, button, true);
        engine.StepFrame();
        platform.QueueControllerButton(0, button, false);
        engine.StepFrame();
    }
    void Click(const SceneObject& object) const {
        const Rect r = object.GetComponent<RectTransform>()->CanvasRect();
        const Vector2 at{r.Center().x, 1080.0f - r.Center().y};
        platform.QueuePointer(kMousePointerId, PointerPhase::Down, at);
        platform.QueuePointer(kMousePointerId, PointerPhase::Up, at);
        engine.StepFrame();
    }
};

}  // namespace bopper
