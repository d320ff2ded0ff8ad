// FocusScope: the keyboard and controller focus of one screen (a group of objects shown and hidden
// as a whole). The arrow keys and a controller's d-pad move the focus among the screen's buttons
// and toggles that can be clicked, to the nearest one in the pressed direction as laid out
// (FocusNavigation); Enter or a controller's A presses the focused one; Escape or B presses the
// screen's cancel button. Presses act when the key is let go, and only for a key that went down
// while the screen was already showing, so the key that opened a screen (Escape pausing a match)
// does not also press something on it. Only the screen shown last, of those showing, takes keys —
// of those with the highest `priority`: an overlay that must keep the keys (a full-screen
// advertisement) stays on top of screens that open under it.
// The screen remembers its focus while hidden and takes it back when shown, as long as that
// element can still be clicked; otherwise the focus goes to `firstSelected`, else to the first
// selectable element in hierarchy order. Mouse and touch clicks are left to the input module.
//
// Holds (set by the scene): `highlight`, the frame drawn around the focused element (a rectangle
// with an Image, a child of this screen made before its buttons so that it lies behind them — or,
// over opaque cards that would hide it, a rectangle without a picture made after them, holding
// thin bars along its edges; it shows only while something is focused and this screen takes the
// keys; it takes the element's scale, so it pulses with a pulsing button); `highlightPadding`, how far it reaches beyond the
// element; `cancelButton` (may be absent); `firstSelected` (a Button or Toggle; may be absent).
// Subscribes (when created, until destroyed): the input system's keys and controller buttons.
// Publishes: onFocusChanged(element) whenever the focus lands on another element, by keys, by
// Focus() or when the screen picks one (a scrolling list brings the element into view).
// Per frame: keeps the highlight on the focused element; looks for a new focus only when the
// screen has just been shown or the focused element stopped being clickable.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Lifetime.h"
#include "engine/events/ListenerList.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Rect.h"
#include "engine/ui/FocusNavigation.h"

#include <cstdint>
#include <vector>

namespace bopper {

class Button;
class RectTransform;

class FocusScope : public Component {
public:
    RectTransform* highlight = nullptr;
    float highlightPadding = 10.0f;
    Button* cancelButton = nullptr;
    Component* firstSelected = nullptr;
    // Screens of a higher priority take the keys over those shown after them; 0 for most.
    int priority = 0;

    ListenerList<void(Component&)> onFocusChanged;

    // The focused Button or Toggle; none when the screen has nothing to focus.
    Component* Focused() const;
    // Focuses `element` if it is a clickable Button or Toggle of this screen.
    bool Focus(Component& element);
    // Moves the focus; with nothing focused yet, focuses the first element instead. False when it
    // stayed where it was.
    bool Move(NavDirection direction);
    // Presses the focused element; false when there is none to press.
    bool Submit();
    // Presses the cancel button; false when there is none or it cannot be clicked.
    bool Cancel();
    // This screen is showing and is the one keys reach.
    bool TakesKeys() const;

    // A Button or Toggle that can be clicked and has a laid-out rectangle.
    static bool IsSelectable(const Component* element);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The input system outlives every screen: its lists are not left to fill with dead listeners.
    void OnDestroy() override;

private:
    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    // A press key went down (arms it) or up (acts if armed).
    void PressKey(bool down, bool& armed, bool (FocusScope::*action)());
    void SetFocused(Component* element);
    bool FocusValid() const;
    // Focus for a screen just shown, or after the focused element went away.
    void PickFocus();
    // The screen's selectable elements in hierarchy order, with their rectangles.
    void Collect();
    void CollectUnder(SceneObject& object);
    void PlaceHighlight();

    Component* _focused = nullptr;
    LivenessToken _focusedAlive;
    bool _pickPending = false;
    bool _submitArmed = false;
    bool _cancelArmed = false;
    std::int64_t _shownFrame = -1;
    // Reused by every search, so moving the focus allocates nothing once they have grown.
    std::vector<Component*> _selectables;
    std::vector<Rect> _rects;
};

}  // namespace bopper
