// GUIBase: a screen's own show and hide, the back key, the canvas's match and its buttons.
#include "framework/gui/GUIBase.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUIManagerBase.h"

namespace GFramework::GUI {

bool GUIBase::HasHandler() const { return handler && handler->IsAlive(); }

bool GUIBase::Show(const GUIParameter& parameter) {
    if (!HasHandler()) return false;
    selfHide = false;
    _shownFrame = GetTime().frameCount;
    onBackKeyAndroid.Add(Listener<&GUIBase::OnBackKeyAndroid>());
    return handler->Show(parameter);
}

void GUIBase::Hide(const GUIParameter& parameter) {
    if (!HasHandler()) return;
    selfHide = true;
    onBackKeyAndroid.Remove(Listener<&GUIBase::OnBackKeyAndroid>());
    handler->Hide(parameter);
}

void GUIBase::Update() {
    // The press that brought this screen up (a back key that closed the one over it) is not its own.
    if (!HasHandler() || GetTime().frameCount == _shownFrame) return;
    const bopper::InputSystem& input = GetEngine().GetInput();
    // The platform's back key: Escape, and a controller's B as everywhere in the game.
    if (!input.WentDown(bopper::Key::Escape) && !input.WentDown(bopper::ControllerButton::B)) return;
    GUIManagerBase* manager = GUIManagerBase::instance();
    if (manager && manager->IsGUIOnTop(handler->guiName)) onBackKeyAndroid.Invoke();
}

void GUIBase::CheckScale() {
    if (!isCheckScale) return;
    auto* canvas = GetSceneObject().GetComponent<bopper::Canvas>();
    if (!canvas || canvas->screenSize.y <= 0.0f) return;
    // Wider than 9:16 keeps the height; exactly 9:16 and narrower keep the width.
    canvas->matchWidthOrHeight = canvas->screenSize.x / canvas->screenSize.y > 0.5625f ? 1.0f : 0.0f;
}

void GUIBase::AddActionToAllButton(const bopper::Delegate<void()>& action) {
    for (bopper::Button* button : GetSceneObject().GetComponentsInChildren<bopper::Button>(true))
        button->onClick.Add(action);
}

}  // namespace GFramework::GUI
