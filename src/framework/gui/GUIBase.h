// GUIBase: a screen of the screen framework, on the root of the screen's template; screens derive
// from it and fill its hooks. Its handler (GUIHandlerBase) makes, shows and hides it.
//
// Holds: `handler` (set when the handler links it), `animController` (the clip player for clip
// animations; may be absent), `isCheckScale`.
// Publishes: onBackKeyAndroid, run when the back key (Escape, or a controller's B) goes down while
// this screen is shown and on top of the manager's screens (not in the frame it was shown in);
// Show registers the screen's own OnBackKeyAndroid there, Hide takes it out.
// Per frame: the back-key check (one look at the input's keys of the frame).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "framework/gui/GUIParameter.h"

#include <cstdint>

namespace bopper {
class ClipPlayer;
}

namespace GFramework::GUI {

class GUIHandlerBase;

class GUIBase : public bopper::Component {
public:
    GUIHandlerBase* handler = nullptr;
    bopper::ClipPlayer* animController = nullptr;
    bool isCheckScale = false;
    // The screen is hiding itself through its own Hide (so the handler does not call it again).
    bool selfHide = false;
    bopper::ListenerList<void()> onBackKeyAndroid;

    // Shows this screen through its handler; false without one.
    virtual bool Show(const GUIParameter& parameter = {});
    // Hides this screen through its handler; nothing without one.
    virtual void Hide(const GUIParameter& parameter = {});

    // Hooks run by the handler as the screen shows and hides, and by the back key.
    virtual void OnBeginShowing() {}
    virtual void OnEndShowing() {}
    virtual void OnBeginHidding() {}
    virtual void OnEndHidding() {}
    virtual void OnBackKeyAndroid() {}

    // With isCheckScale: the canvas on this object matches the height (1) on screens wider than
    // 9:16 and the width (0) on the others.
    void CheckScale();
    // Adds `action` to the clicks of every button inside the screen, inactive ones included.
    void AddActionToAllButton(const bopper::Delegate<void()>& action);

protected:
    void Update() override;

private:
    // The screen's handler is alive.
    bool HasHandler() const;
    std::int64_t _shownFrame = -1;
};

}  // namespace GFramework::GUI
