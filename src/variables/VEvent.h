// VEvent: a stored event asset. Components trigger it and subscribe to it; its
// listeners are the author's configured calls first, then those added by code.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/events/ListenerList.h"

#include <vector>

namespace ember::va2 {

class VEvent : public bopper::Asset {
public:
    using Callback = bopper::Delegate<void()>;

    // The event's listener list: configured with the asset (stored) and added at run time.
    struct Listeners {
        bopper::ListenerList<void()> configured;
        bopper::ListenerList<void()> runtime;
    };
    Listeners evt;
    // Callbacks to remove after the next completed trigger.
    std::vector<Callback> listRemove;

    // Removes `ac` if present, then appends it; `once` removes it again after the next trigger.
    void AddListener(const Callback& ac, bool once = false);
    void RemoveListener(const Callback& ac);
    // Removes every run-time listener; the configured ones stay.
    void RemoveAllListener();
    // Calls the configured listeners, then the run-time ones; listeners whose owner is gone
    // are skipped. A listener's exception leaves at once (see VUtils::SafeTrigger).
    void Trigger();
    template <class... A>
    void Editor_DebugChange(std::string_view, const A&...) {}

    std::string_view TypeName() const override { return "VEvent"; }
};

}  // namespace ember::va2
