// PointerHandler: which pointers hold the element, and the first-down and last-up events.
#include "engine/ui/PointerHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/GuardedInvoke.h"

#include <string>

namespace bopper {

bool PointerHandler::PointerDown(int pointerId, double time) {
    if (!IsActiveAndEnabled() || Find(pointerId) >= 0) return false;
    if (_count == kMaxPointers) {
        Log::Warning("[PointerHandler] | PointerDown | " + GetSceneObject().Name() + " | more than " +
                     std::to_string(kMaxPointers) + " pointers, pointer " + std::to_string(pointerId) + " ignored");
        return false;
    }
    _pointers[static_cast<std::size_t>(_count++)] = pointerId;
    if (_count == 1) {
        _downTime = time;
        ui_detail::GuardedInvoke(onPointerDown, "[PointerHandler] | onPointerDown", *this, pointerId);
    }
    return true;
}

bool PointerHandler::PointerUp(int pointerId) {
    const int at = Find(pointerId);
    if (at < 0) return false;
    // The last id fills the gap, so the used slots stay contiguous: with 4, 7, 9 held, lifting 4
    // leaves 9, 7.
    _pointers[static_cast<std::size_t>(at)] = _pointers[static_cast<std::size_t>(_count - 1)];
    --_count;
    if (_count == 0) ui_detail::GuardedInvoke(onPointerUp, "[PointerHandler] | onPointerUp", *this, pointerId);
    return true;
}

void PointerHandler::ReleaseAll() {
    if (_count == 0) return;
    const int last = _pointers[static_cast<std::size_t>(_count - 1)];
    // Cleared before publishing: a listener that ends up here again finds nothing held and
    // publishes no second release.
    _count = 0;
    ui_detail::GuardedInvoke(onPointerUp, "[PointerHandler] | onPointerUp", *this, last);
}

int PointerHandler::Find(int pointerId) const {
    for (int i = 0; i < _count; ++i) {
        if (_pointers[static_cast<std::size_t>(i)] == pointerId) return i;
    }
    return -1;
}

}  // namespace bopper
