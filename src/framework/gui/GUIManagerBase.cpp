// GUIManagerBase: the screens by index and the back key's "on top" test.
#include "framework/gui/GUIManagerBase.h"

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/gui/GUIBase.h"

#include <string>

namespace GFramework::GUI {

// Keeps the screens' handlers by index, passes show and hide requests on to them and answers which
// are shown or on top. Lookups go through At, which turns a bad index, an empty place or a dead
// handler into nullptr, and callers treat that as no screen. A handler reports its own destruction
// through Forget, so the list does not keep a pointer to it.
GUIHandlerBase* GUIManagerBase::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= listHandler.size()) return nullptr;
    GUIHandlerBase* handler = listHandler[static_cast<std::size_t>(index)];
    return handler && handler->IsAlive() ? handler : nullptr;
}

// Places are emptied, not erased, because erasing would shift the index of every later screen. The
// loop does not stop at the first match, so a handler listed twice is cleared in both places.
void GUIManagerBase::Forget(const GUIHandlerBase& handler) {
    for (GUIHandlerBase*& slot : listHandler)
        if (slot == &handler) slot = nullptr;
}

void GUIManagerBase::ShowGUI(int index, const GUIParameter& parameter) {
    if (GUIHandlerBase* handler = At(index)) handler->Show(parameter);
}

void GUIManagerBase::HideGUI(int index, const GUIParameter& parameter) {
    if (GUIHandlerBase* handler = At(index)) handler->Hide(parameter);
}

void GUIManagerBase::CloseAll() {
    // Walks by index and reads the size and place afresh each turn, so a listener run by Hide may
    // change the list without invalidating the loop.
    for (std::size_t i = 0; i < listHandler.size(); ++i) {
        GUIHandlerBase* handler = At(static_cast<int>(i));
        // The status test matters because Hide also accepts a Ready screen and would run its
        // hiding hooks though it was never shown.
        if (handler && (handler->status == GUIStatus::Showing || handler->status == GUIStatus::Showed)) handler->Hide();
    }
}

bool GUIManagerBase::IsShowed(int index) const {
    const GUIHandlerBase* handler = At(index);
    return handler && handler->IsShowed();
}

// Counts only screens whose show has finished; one still in its show animation has the status
// Showing and does not count.
bool GUIManagerBase::HasGUIShowed() const {
    for (std::size_t i = 0; i < listHandler.size(); ++i)
        if (IsShowed(static_cast<int>(i))) return true;
    return false;
}

bool GUIManagerBase::IsGUI(int index, const GUIBase& gui) const {
    const GUIHandlerBase* handler = At(index);
    // A screen with no handler matches no index, as `handler` is known to be non-null here.
    return handler && gui.handler == handler;
}

bool GUIManagerBase::IsGUIOnTop(std::string_view guiName) const {
    if (guiName.empty()) return false;
    int named = 0, top = 0;
    bool anyTop = false;
    for (std::size_t i = 0; i < listHandler.size(); ++i) {
        const GUIHandlerBase* handler = At(static_cast<int>(i));
        if (!handler) continue;
        // A screen made again after a Destroy has a new canvas: only a live one counts.
        const bopper::Canvas* canvas = handler->ScreenExists() && handler->guiCanvas && handler->guiCanvas->IsAlive()
                                           ? handler->guiCanvas
                                           : nullptr;
        if (handler->guiName == guiName) named = canvas ? canvas->sortingOrder : 0;
        // Screens that leave the back key alone do not compete: with shown orders 10 and 20, the
        // screen at 10 is on top if the one at 20 has processBackKey off.
        if (handler->IsShowed() && canvas && handler->processBackKey) {
            // The first candidate sets `top` whatever its order; without `anyTop` a lone screen at
            // order -5 would lose to the initial 0.
            if (!anyTop || canvas->sortingOrder > top) top = canvas->sortingOrder;
            anyTop = true;
        }
    }
    if (named != top) return false;
    bopper::Log::Info("--layer gui on top : " + std::to_string(named));
    return true;
}

}  // namespace GFramework::GUI
