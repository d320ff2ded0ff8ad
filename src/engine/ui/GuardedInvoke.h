// GuardedInvoke: publishes an interface event so that a listener's exception is logged (naming
// the event and the element's object) instead of leaving through the input dispatch; the rest
// of the frame goes on. Nothing is allocated unless a listener throws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/events/ListenerList.h"
#include "engine/log/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace bopper::ui_detail {

// `where` names the event: "[Button] | onClick".
template <class... Args, class... Values>
void GuardedInvoke(const ListenerList<void(Args...)>& list, const char* where, const Component& element,
                   Values&&... values) {
    try {
        list.Invoke(std::forward<Values>(values)...);
    } catch (...) {
        Log::Exception(std::string(where) + " | " + element.GetSceneObject().Name() + " | " +
                       Log::Describe(std::current_exception()));
    }
}

}  // namespace bopper::ui_detail
