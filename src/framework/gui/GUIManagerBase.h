// GUIManagerBase: the screens of the screen framework, by index, and which of them is on top — so
// that the back key reaches only the topmost screen. Games derive their manager from it; the first
// one made is the manager every screen asks (a later one loses its object).
//
// Holds (set by the scene): `guiCamera`, `eventSystem` (the input), `listHandler` (the screens'
// handlers; their place is the screen's index; a handler that is destroyed leaves an empty place
// behind). Every operation with an index does nothing, or
// answers false or nothing, for an index outside the list or a handler that is gone.
// Log: "--layer gui on top : " + the sorting order, when a screen is found on top.
#pragma once

#include "framework/SingletonMono.h"
#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUIParameter.h"

#include <string_view>
#include <vector>

namespace bopper {
class Camera;
class InputSystem;
}  // namespace bopper

namespace GFramework::GUI {

class GUIBase;

class GUIManagerBase : public SingletonMono<GUIManagerBase> {
public:
    bopper::Camera* guiCamera = nullptr;
    bopper::InputSystem* eventSystem = nullptr;
    std::vector<GUIHandlerBase*> listHandler;

    void ShowGUI(int index, const GUIParameter& parameter = {});
    void HideGUI(int index, const GUIParameter& parameter = {});
    // Hides every screen that is showing or shown.
    virtual void CloseAll();
    bool IsShowed(int index) const;
    bool HasGUIShowed() const;
    // The handler at `index` is `gui`'s handler.
    bool IsGUI(int index, const GUIBase& gui) const;
    template <class T>
    T* GetHandler(int index) const {
        return dynamic_cast<T*>(At(index));
    }
    template <class T>
    T* GetGUI(int index) const {
        GUIHandlerBase* handler = At(index);
        return handler ? handler->GetGUI<T>() : nullptr;
    }
    // The screen named `guiName` is the topmost of the shown screens that take the back key (by
    // their canvas's sorting order); false for an empty name.
    bool IsGUIOnTop(std::string_view guiName) const;

    // A destroyed handler's place is emptied (its index stays taken).
    void Forget(const GUIHandlerBase& handler);

private:
    // The live handler at `index`; nullptr otherwise.
    GUIHandlerBase* At(int index) const;
};

}  // namespace GFramework::GUI
