// PointerHandler: reports presses of a screen element, such as a lane button that must know
// when it is held and when it is let go. The element counts as pressed while at least one
// pointer (mouse button or finger) holds it: onPointerDown is published when the first pointer
// goes down on it and onPointerUp when the last one lifts, so two fingers on one lane press it
// once. The input module calls PointerDown/PointerUp (tests call them directly). A disabled
// handler, or one on an inactive object, ignores new presses; disabling it while held lets go
// of every pointer at once and publishes onPointerUp, so no press outlives a disabled control.
//
// Publishes: onPointerDown(pointerId), onPointerUp(pointerId).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "engine/input/InputEvents.h"

#include <array>

namespace bopper {

class PointerHandler : public Component {
public:
    // More pointers on one element than fingers on a hand are refused with a warning.
    static constexpr int kMaxPointers = 10;

    ListenerList<void(int)> onPointerDown;
    ListenerList<void(int)> onPointerUp;

    // True when the pointer was taken: refused when it already holds the element, when the handler
    // is not active and enabled, or when kMaxPointers already hold it. `time`: when the pointer went
    // down (the input event's time, InputEvents.h).
    bool PointerDown(int pointerId, double time = kNoEventTime);
    // True when the pointer was holding the element.
    bool PointerUp(int pointerId);
    // Lets go of every pointer; publishes onPointerUp (with the last pointer's id) if any was held.
    void ReleaseAll();

    bool IsPressed() const { return _count > 0; }
    int PressCount() const { return _count; }
    // When the press began: the time of the first pointer's event (kNoEventTime when it had none),
    // for a listener of onPointerDown that must know when the element was pressed.
    double DownTime() const { return _downTime; }

protected:
    void OnDisable() override { ReleaseAll(); }

private:
    int Find(int pointerId) const;

    std::array<int, kMaxPointers> _pointers{};
    int _count = 0;
    double _downTime = kNoEventTime;
};

}  // namespace bopper
