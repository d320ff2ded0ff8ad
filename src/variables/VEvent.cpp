// Event triggering and the once-listeners.
#include "variables/VEvent.h"

namespace ember::va2 {

void VEvent::AddListener(const Callback& ac, bool once) {
    evt.runtime.Add(ac);
    if (once) listRemove.push_back(ac);
}

void VEvent::RemoveListener(const Callback& ac) { evt.runtime.Remove(ac); }

void VEvent::RemoveAllListener() {
    evt.runtime.Clear();
    listRemove.clear();
}

void VEvent::Trigger() {
    // Both lists are taken before any listener runs: a configured listener that adds or
    // removes a run-time one changes the next trigger, not this one. Copying a list shares
    // it (no allocation) and makes a change during the trigger copy it instead.
    {
        const Listeners registered = evt;
        registered.configured.Invoke();
        registered.runtime.Invoke();
    }  // released here, so removing the once-listeners below does not copy the list
    if (listRemove.empty()) return;
    for (auto it = listRemove.rbegin(); it != listRemove.rend(); ++it) evt.runtime.Remove(*it);
    listRemove.clear();
}

}  // namespace ember::va2
