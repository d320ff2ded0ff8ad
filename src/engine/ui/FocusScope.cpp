// FocusScope: moving, drawing and pressing a screen's focus from keys and controllers.
#include "engine/ui/FocusScope.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GuardedInvoke.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace bopper {
namespace {

// The screens showing, in the order they were shown (the last one takes the keys). Only the main
// thread shows screens.
std::vector<const FocusScope*>& Shown() {
    static std::vector<const FocusScope*> shown;
    return shown;
}

// Null when the element has no RectTransform; the callers that dereference the result rely on
// IsSelectable having ruled that out.
const RectTransform* RectOf(const Component& element) {
    return element.GetSceneObject().GetComponent<RectTransform>();
}

bool Click(Component& element) {
    if (auto* button = dynamic_cast<Button*>(&element)) return button->Click();
    if (auto* toggle = dynamic_cast<Toggle*>(&element)) return toggle->Click();
    return false;
}

}  // namespace

bool FocusScope::IsSelectable(const Component* element) {
    if (!element || !element->IsAlive() || !RectOf(*element)) return false;
    if (const auto* button = dynamic_cast<const Button*>(element)) return button->IsClickable();
    if (const auto* toggle = dynamic_cast<const Toggle*>(element)) return toggle->IsClickable();
    return false;
}

// The listeners stay on from here to OnDestroy, also while the screen is disabled, so both
// handlers must ask TakesKeys() first.
void FocusScope::Awake() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&FocusScope::OnKey>());
    input.onControllerButton.Add(Listener<&FocusScope::OnControllerButton>());
}

void FocusScope::OnDestroy() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Remove(Listener<&FocusScope::OnKey>());
    input.onControllerButton.Remove(Listener<&FocusScope::OnControllerButton>());
    // The list outlives the screens and holds plain pointers; one left behind would be
    // dereferenced by the next TakesKeys().
    std::erase(Shown(), this);
}

void FocusScope::OnEnable() {
    // Erasing first keeps a screen in the list once and moves it to the end, as the last shown.
    std::erase(Shown(), this);
    Shown().push_back(this);
    _shownFrame = GetTime().frameCount;
    _submitArmed = _cancelArmed = false;
    // The elements may become active after the screen itself; the focus is chosen in Update.
    _pickPending = true;
}

void FocusScope::OnDisable() {
    std::erase(Shown(), this);
    _submitArmed = _cancelArmed = false;
}

// Walks from the last shown backwards and replaces the taker only for a strictly higher priority.
// With priorities 5, 5, 0 in the order shown, the 0 is taken first, then the second 5, and the
// first 5 cannot displace it.
bool FocusScope::TakesKeys() const {
    if (!IsActiveAndEnabled()) return false;
    // The last shown of those with the highest priority.
    const FocusScope* taker = nullptr;
    const std::vector<const FocusScope*>& shown = Shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // The list is shared by all engines in the process, so screens of another engine must not
        // compete.
        if (&(*it)->GetEngine() != &GetEngine()) continue;
        if (!taker || (*it)->priority > taker->priority) taker = *it;
    }
    return taker == this;
}

Component* FocusScope::Focused() const { return FocusValid() ? _focused : nullptr; }

// The order matters: the token is asked before IsSelectable reads through the pointer, which may
// belong to a destroyed element.
bool FocusScope::FocusValid() const { return _focused && _focusedAlive.IsAlive() && IsSelectable(_focused); }

// A dead token counts as a change even when the pointer is equal, since a new element may sit at
// the old address. Null clears the focus without telling the listeners. They run last, so they
// already see the new focus.
void FocusScope::SetFocused(Component* element) {
    const bool changed = element != _focused || !_focusedAlive.IsAlive();
    _focused = element;
    _focusedAlive = element ? element->Token() : LivenessToken{};
    if (changed && element) ui_detail::GuardedInvoke(onFocusChanged, "[FocusScope] | onFocusChanged", *this, *element);
}

// Accepts an element only if walking up its parents reaches this screen's object; otherwise the
// focus stays as it was.
bool FocusScope::Focus(Component& element) {
    if (!IsSelectable(&element)) return false;
    for (const SceneObject* o = &element.GetSceneObject(); o; o = o->Parent()) {
        if (o == &GetSceneObject()) {
            SetFocused(&element);
            _pickPending = false;
            PlaceHighlight();
            return true;
        }
    }
    return false;
}

// Depth first, a parent before its children and children in their order, so the first entry is the
// topmost selectable in the hierarchy. An object adds at most one element: its toggle is tried
// only when its button is not selectable.
void FocusScope::CollectUnder(SceneObject& object) {
    if (!object.IsActiveInHierarchy()) return;
    // A nested screen keeps its own focus.
    if (&object != &GetSceneObject() && object.GetComponent<FocusScope>()) return;
    if (Component* button = object.GetComponent<Button>(); IsSelectable(button)) {
        _selectables.push_back(button);
    } else if (Component* toggle = object.GetComponent<Toggle>(); IsSelectable(toggle)) {
        _selectables.push_back(toggle);
    }
    for (SceneObject* child : object.Children()) CollectUnder(*child);
}

// Rebuilds both lists so that _rects[i] belongs to _selectables[i]; Move turns an index into one
// back into an element of the other.
void FocusScope::Collect() {
    _selectables.clear();
    _rects.clear();
    CollectUnder(GetSceneObject());
    for (const Component* element : _selectables) _rects.push_back(RectOf(*element)->CanvasRect());
}

void FocusScope::PickFocus() {
    _pickPending = false;
    if (FocusValid()) return;
    Collect();
    Component* chosen = nullptr;
    // firstSelected counts only if it was collected, so an inactive one or one outside this screen
    // gives way to the first element found.
    if (firstSelected && std::find(_selectables.begin(), _selectables.end(), firstSelected) != _selectables.end())
        chosen = firstSelected;
    else if (!_selectables.empty())
        chosen = _selectables.front();
    SetFocused(chosen);
}

// Without a valid focus the press only picks one and moves no further. Otherwise the elements are
// collected afresh, so the move follows the present layout.
bool FocusScope::Move(NavDirection direction) {
    if (!FocusValid()) {
        PickFocus();
        PlaceHighlight();
        return FocusValid();
    }
    Collect();
    const auto self = std::find(_selectables.begin(), _selectables.end(), _focused);
    const Rect from = RectOf(*_focused)->CanvasRect();
    if (self != _selectables.end()) {
        // Not a candidate for itself.
        const auto at = self - _selectables.begin();
        _selectables.erase(self);
        // Both lists lose the same entry, or every later index would name the wrong element. The
        // position is taken before the erase, which invalidates `self`.
        _rects.erase(_rects.begin() + at);
    }
    const int next = FocusNavigation::Nearest(from, _rects, direction);
    if (next < 0) return false;
    SetFocused(_selectables[static_cast<std::size_t>(next)]);
    PlaceHighlight();
    return true;
}

bool FocusScope::Submit() {
    if (!FocusValid()) return false;
    return Click(*_focused);
}

// Independent of the focus; the button's own Click() refuses when it is not clickable.
bool FocusScope::Cancel() { return cancelButton && cancelButton->Click(); }

// Acts on release, and only after a press that armed it. For a screen shown in frame 120, a press
// in 120 leaves it unarmed and its release does nothing; a press in 126 arms it and the release
// runs the action.
void FocusScope::PressKey(bool down, bool& armed, bool (FocusScope::*action)()) {
    if (down) {
        // The key that showed this screen, in the frame it was shown, presses nothing on it.
        armed = GetTime().frameCount != _shownFrame;
        return;
    }
    if (!armed) return;
    // Disarmed before the action, which may hide this screen or show it again.
    armed = false;
    (this->*action)();
}

void FocusScope::OnKey(const KeyEvent& event) {
    if (!TakesKeys()) return;
    switch (event.key) {
        case Key::Left: if (event.down) Move(NavDirection::Left); break;
        case Key::Right: if (event.down) Move(NavDirection::Right); break;
        case Key::Up: if (event.down) Move(NavDirection::Up); break;
        case Key::Down: if (event.down) Move(NavDirection::Down); break;
        case Key::Enter:
        case Key::KeypadEnter:
            // A repeat in a later frame would otherwise arm a key that was first pressed in the
            // frame the screen was shown. The arrows do take repeats, so holding one keeps moving.
            if (!event.repeat) PressKey(event.down, _submitArmed, &FocusScope::Submit);
            break;
        case Key::Escape:
            if (!event.repeat) PressKey(event.down, _cancelArmed, &FocusScope::Cancel);
            break;
        default: break;
    }
}

void FocusScope::OnControllerButton(const ControllerButtonEvent& event) {
    if (!TakesKeys()) return;
    switch (event.button) {
        case ControllerButton::DPadLeft: if (event.down) Move(NavDirection::Left); break;
        case ControllerButton::DPadRight: if (event.down) Move(NavDirection::Right); break;
        case ControllerButton::DPadUp: if (event.down) Move(NavDirection::Up); break;
        case ControllerButton::DPadDown: if (event.down) Move(NavDirection::Down); break;
        // Shares its armed flag with Enter, as B does with Escape.
        case ControllerButton::A: PressKey(event.down, _submitArmed, &FocusScope::Submit); break;
        case ControllerButton::B: PressKey(event.down, _cancelArmed, &FocusScope::Cancel); break;
        default: break;
    }
}

void FocusScope::Update() {
    // Picks again when the focused element is gone or no longer selectable. With no focus at all
    // it does not search every frame; the next Move or OnEnable does.
    if (_pickPending || (_focused && !FocusValid())) PickFocus();
    PlaceHighlight();
}

void FocusScope::PlaceHighlight() {
    if (!highlight) return;
    SceneObject& frame = highlight->GetSceneObject();
    // Only the screen that takes the keys shows where they go: a panel over a screen hides the
    // screen's frame while it is open.
    const bool show = FocusValid() && TakesKeys();
    if (frame.IsActiveSelf() != show) frame.SetActive(show);
    if (!show) return;
    const Rect target = RectOf(*_focused)->CanvasRect();
    const Rect parent = RectTransform::ParentCanvasRect(frame);
    // With both anchors on the parent's lower left corner, the position is the target's centre
    // minus that corner, and sizeDelta is the full size. A 200 × 60 target centred at (500, 300)
    // in a parent at (100, 50), with padding 8, gives position (400, 250) and size 216 × 76.
    highlight->anchorMin = highlight->anchorMax = {0.0f, 0.0f};
    highlight->pivot = {0.5f, 0.5f};
    highlight->anchoredPosition = {target.Center().x - parent.x, target.Center().y - parent.y};
    highlight->sizeDelta = {target.width + 2.0f * highlightPadding, target.height + 2.0f * highlightPadding};
    // A button that pulses takes its frame with it.
    frame.GetTransform().localScale = _focused->GetTransform().localScale;
}

}  // namespace bopper
