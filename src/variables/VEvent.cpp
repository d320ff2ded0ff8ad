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
    evt.configured.Invoke();
    evt.runtime.Invoke();
    if (listRemove.empty()) return;
    for (auto it = listRemove.rbegin(); it != listRemove.rend(); ++it) evt.runtime.Remove(*it);
    listRemove.clear();
}

}  // namespace ember::va2
