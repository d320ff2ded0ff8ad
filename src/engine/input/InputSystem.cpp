// InputSystem: keyboard and controller state, and pointers hit-tested against the canvases.
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace bopper {
namespace {

// Keeps the held state of keys, controller buttons and pointers, and passes each change on to
// listeners or to the interface element concerned. Keys and buttons update their bits first and
// are published afterwards, except that a focused text field takes key presses for itself. A
// pointer's press is remembered from down to up, together with liveness tokens, because handlers
// run in between may destroy what was pressed; on the way it can turn into a drag, which rules out
// a click. BeginFrame has to run before a frame's events are handled, since it clears the
// went-down and went-up bits they set.
template <class T>
bool HasEnabled(const SceneObject& object) {
    const T* c = object.GetComponent<T>();
    return c && c->IsActiveAndEnabled();
}

// Something that takes presses.
bool TakesPresses(const SceneObject& object) {
    // Disabled components do not count, so a press on a disabled button's picture goes to the
    // nearest parent that takes presses, if there is one.
    return HasEnabled<PointerHandler>(object) || HasEnabled<Button>(object) || HasEnabled<Toggle>(object) ||
           HasEnabled<TextField>(object);
}

// Something a pointer stops at: it takes presses, is drawn, or scrolls (a list can be dragged by
// the gaps between its rows).
bool IsTarget(const SceneObject& object) {
    // A visible image stops the pointer even when nothing listens to it, so a panel shields
    // whatever lies beneath.
    const Image* image = object.GetComponent<Image>();
    return (image && image->IsVisible()) || TakesPresses(object) || HasEnabled<ScrollRect>(object);
}

// The rectangle as drawn: a scale on the element (a pop-up) grows it about its pivot.
Rect DrawnRect(const SceneObject& object, const RectTransform& rect) {
    Rect r = rect.CanvasRect();
    const Vector3 scale = object.GetTransform().LossyScale();
    if (scale.x == 1.0f && scale.y == 1.0f) return r;
    // With x 100, width 200, pivot 0.5 and scale 2, the pivot lies at 200, x becomes 200 + (100 -
    // 200) * 2 = 0 and the width 400: the pivot stays where it was.
    const float px = r.x + r.width * rect.pivot.x, py = r.y + r.height * rect.pivot.y;
    r = {px + (r.x - px) * scale.x, py + (r.y - py) * scale.y, r.width * scale.x, r.height * scale.y};
    // A negative scale mirrors it; the area is the same.
    if (r.width < 0.0f) r = {r.x + r.width, r.y, -r.width, r.height};
    // With y 100, height 200, pivot 0.5 and scale -1, the step above gives y 300 and height -200;
    // this turns it back into y 100 and height 200.
    if (r.height < 0.0f) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

// Logs whatever `f` throws and carries on, so one failing listener cannot keep ReleaseAll from
// letting go of the remaining keys. The listeners after the failing one still miss that event,
// because ListenerList::Invoke stops at an exception.
template <class F>
void Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (...) {
        Log::Exception(std::string("[InputSystem] | ") + where + " | " + Log::Describe(std::current_exception()));
    }
}

// None and Count are both excluded, as is any number beyond them; a key has to pass this before it
// is used as a bit index.
bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }
bool ValidButton(ControllerButton b) { return b > ControllerButton::None && b < ControllerButton::Count; }

}  // namespace

// Find refills this list on each hit test; the reserved room lets it gather eight canvases without
// allocating.
InputSystem::InputSystem(Engine& engine) : _engine(engine) { _canvases.reserve(8); }

// ---- keyboard and controllers ----

bool InputSystem::IsDown(Key key) const { return ValidKey(key) && _down.test(static_cast<std::size_t>(key)); }
// The bit stays until the next BeginFrame even if the key is released meanwhile, so a tap shorter
// than a frame is still seen.
bool InputSystem::WentDown(Key key) const { return ValidKey(key) && _wentDown.test(static_cast<std::size_t>(key)); }
bool InputSystem::WentUp(Key key) const { return ValidKey(key) && _wentUp.test(static_cast<std::size_t>(key)); }

// Any connected controller counts; the caller does not learn which one holds the button.
bool InputSystem::IsDown(ControllerButton button) const {
    if (!ValidButton(button)) return false;
    return std::any_of(_controllers.begin(), _controllers.end(), [&](const Controller& c) {
        return c.connected && c.down.test(static_cast<std::size_t>(button));
    });
}

bool InputSystem::WentDown(ControllerButton button) const {
    if (!ValidButton(button)) return false;
    return std::any_of(_controllers.begin(), _controllers.end(), [&](const Controller& c) {
        return c.connected && c.wentDown.test(static_cast<std::size_t>(button));
    });
}

int InputSystem::ControllerCount() const {
    return static_cast<int>(std::count_if(_controllers.begin(), _controllers.end(),
                                          [](const Controller& c) { return c.connected; }));
}

// Clears only the changes, not what is held. Called after a frame's events instead of before them,
// it would wipe presses nobody has read yet.
void InputSystem::BeginFrame() {
    _wentDown.reset();
    _wentUp.reset();
    for (Controller& c : _controllers) c.wentDown.reset();
}

void InputSystem::HandleKey(const KeyEvent& event) {
    if (event.key == Key::None) return;  // a key of the machine we have no name for
    if (!ValidKey(event.key)) {
        Log::Warning("[InputSystem] | key " + std::to_string(static_cast<int>(event.key)) + " is not a key; ignored");
        return;
    }
    const auto bit = static_cast<std::size_t>(event.key);
    if (event.down) {
        // A repeating key arrives as another down while its bit is set, so it does not count as a
        // new press, though the event is still published.
        if (!_down.test(bit)) _wentDown.set(bit);
        _down.set(bit);
    } else {
        if (!_down.test(bit)) return;  // released after it was let go (focus loss)
        _down.reset(bit);
        _wentUp.set(bit);
    }
    // Only presses go to the text field. Releases are published regardless, so a listener that saw
    // a key go down before the field got focus also sees it come up.
    if (event.down && EditText(event)) return;
    PublishKey(event);
}

// Answers true for every key while a field has focus, even those it does nothing with, so that
// typing does not also set off the game's key listeners. Letters themselves arrive through
// HandleText. Backspace follows key repeat; Enter and Escape act on the first press only, so
// holding Enter submits once.
bool InputSystem::EditText(const KeyEvent& event) {
    TextField* field = TextField::Focused(_engine);
    if (!field) return false;
    Guarded("text field", [&] {
        switch (event.key) {
            case Key::Backspace: field->Backspace(); break;
            case Key::Enter:
            case Key::KeypadEnter:
                if (!event.repeat) field->Submit();
                break;
            case Key::Escape:
                if (!event.repeat) field->Blur();
                break;
            default: break;
        }
    });
    return true;
}

bool InputSystem::WantsTextInput() const { return TextField::Focused(_engine) != nullptr; }

void InputSystem::PublishKey(const KeyEvent& event) {
    Guarded("onKey", [&] { onKey.Invoke(event); });
}

// A slot keeps its old id after its controller is removed, so the id alone is not enough to match.
InputSystem::Controller* InputSystem::FindController(int controllerId) {
    for (Controller& c : _controllers)
        if (c.connected && c.id == controllerId) return &c;
    return nullptr;
}

// Gives the controller's existing slot, or claims the first free one; null when all slots are
// taken.
InputSystem::Controller* InputSystem::AddController(int controllerId) {
    if (Controller* known = FindController(controllerId)) return known;
    for (Controller& c : _controllers) {
        if (c.connected) continue;
        // A freed slot can still carry the went-down bits of its former controller, which must not
        // show up as presses of the new one.
        c = Controller{};
        c.id = controllerId;
        c.connected = true;
        return &c;
    }
    Log::Warning("[InputSystem] | controller " + std::to_string(controllerId) + " | more than " +
                 std::to_string(kMaxControllers) + " controllers; ignored");
    return nullptr;
}

void InputSystem::HandleControllerButton(const ControllerButtonEvent& event) {
    if (!ValidButton(event.button)) return;
    // A platform may report the buttons of a controller it never announced.
    Controller* pad = AddController(event.controllerId);
    if (!pad) return;
    const auto bit = static_cast<std::size_t>(event.button);
    if (event.down) {
        // Repeated reports of the same state are dropped here and below, so listeners get one
        // event per change.
        if (pad->down.test(bit)) return;
        pad->down.set(bit);
        pad->wentDown.set(bit);
        _lastController = event.controllerId;
    } else {
        if (!pad->down.test(bit)) return;
        pad->down.reset(bit);
    }
    // The bits are already updated, so a listener that asks IsDown sees the new state.
    PublishButton(event);
}

void InputSystem::PublishButton(const ControllerButtonEvent& event) {
    Guarded("onControllerButton", [&] { onControllerButton.Invoke(event); });
}

void InputSystem::HandleControllerAdded(int controllerId) {
    // Announcing a controller that already has a slot publishes nothing, and neither does one that
    // finds no free slot.
    if (FindController(controllerId) || !AddController(controllerId)) return;
    _lastController = controllerId;
    Guarded("onControllerAdded", [&] { onControllerAdded.Invoke(controllerId); });
}

void InputSystem::HandleControllerRemoved(int controllerId) {
    Controller* pad = FindController(controllerId);
    if (!pad) return;
    // A controller pulled out while held: its buttons come up, so no lane stays pressed.
    for (int b = 1; b < kControllerButtonCount; ++b) {
        if (!pad->down.test(static_cast<std::size_t>(b))) continue;
        // Cleared before publishing, so a listener that asks finds the button up.
        pad->down.reset(static_cast<std::size_t>(b));
        PublishButton({controllerId, static_cast<ControllerButton>(b), false});
    }
    // Only now, so the releases above are published while the controller still counts as
    // connected.
    pad->connected = false;
    if (_lastController == controllerId) {
        _lastController = -1;
        // The loop runs to the end, so the last connected slot wins: with ids 3, 7 and 9 in order,
        // removing 9 leaves 7. With none left it stays -1.
        for (const Controller& c : _controllers)
            if (c.connected) _lastController = c.id;
    }
    Guarded("onControllerRemoved", [&] { onControllerRemoved.Invoke(controllerId); });
}

void InputSystem::HandleText(std::string_view utf8) {
    // Text typed while no field has focus is dropped.
    if (TextField* field = TextField::Focused(_engine)) Guarded("text field", [&] { field->InsertText(utf8); });
}

void InputSystem::HandleFocus(bool hasFocus) {
    // Releases that happen while another window has the focus may not be reported here, so
    // everything held is let go now.
    if (!hasFocus) ReleaseAll();
}

// Lets go of all keys, buttons and pointers, publishing a release for each key and button held. As
// the bits are cleared, a real release that arrives later is ignored by the handlers above.
void InputSystem::ReleaseAll() {
    for (int k = 1; k < kKeyCount; ++k) {
        const auto bit = static_cast<std::size_t>(k);
        if (!_down.test(bit)) continue;
        _down.reset(bit);
        _wentUp.set(bit);
        PublishKey({static_cast<Key>(k), false, false, 0});
    }
    for (Controller& pad : _controllers) {
        if (!pad.connected) continue;
        for (int b = 1; b < kControllerButtonCount; ++b) {
            if (!pad.down.test(static_cast<std::size_t>(b))) continue;
            pad.down.reset(static_cast<std::size_t>(b));
            PublishButton({pad.id, static_cast<ControllerButton>(b), false});
        }
    }
    // Cancelled presses click nothing, and PointerUp does not read the position of a cancelled
    // one, so an empty one will do.
    for (Press& press : _presses)
        if (press.active) PointerUp({press.pointerId, PointerPhase::Cancel, {}}, false);
}

// ---- pointers ----

void InputSystem::SetScreenSize(Vector2 size) {
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    // ScreenToCanvas divides by this size, so it must stay above zero.
    if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("[InputSystem] | SetScreenSize | " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                     " is not a screen; keeping " + std::to_string(_screenSize.x) + " x " +
                     std::to_string(_screenSize.y));
        return;
    }
    _screenSize = size;
}

// Screen y runs down and canvas y runs up, hence the flip. On a 1920 x 1080 screen with a 960 x
// 540 canvas, the point (480, 270) becomes (240, 405).
Vector2 InputSystem::ScreenToCanvas(const Canvas& canvas, Vector2 screen) const {
    const Vector2 size = canvas.Size();
    return {screen.x / _screenSize.x * size.x, (1.0f - screen.y / _screenSize.y) * size.y};
}

SceneObject* InputSystem::HitTest(Vector2 screen) { return Find(screen).object; }

InputSystem::Hit InputSystem::Find(Vector2 screen) {
    _canvases.clear();
    SceneManager& scenes = _engine.GetSceneManager();
    for (const Scene* scene : {&scenes.PersistentScene(), &scenes.ActiveScene()}) {
        scene->ForEachObject([&](const SceneObject& object) {
            if (!object.IsActiveInHierarchy()) return;
            const Canvas* canvas = object.GetComponent<Canvas>();
            if (canvas && canvas->IsActiveAndEnabled() && !object.IsDestroyRequested()) _canvases.push_back(canvas);
        });
    }
    // Topmost first: the order they are drawn in, reversed.
    std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        // The higher sortingOrder comes first, and between equals the larger instance id, so the
        // result does not depend on the order in which canvases were gathered.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder
                                                  : a->InstanceId() > b->InstanceId();
    });
    for (const Canvas* canvas : _canvases) {
        SceneObject& root = canvas->GetSceneObject();
        // Each canvas has its own size, so the point is converted anew for each. The first canvas
        // with a hit ends the search.
        if (SceneObject* hit = TopmostIn(root, root, ScreenToCanvas(*canvas, screen))) return {hit, canvas};
    }
    return {};
}

// The last element drawn under `point` in the subtree: children in reverse, each before its parent.
SceneObject* InputSystem::TopmostIn(SceneObject& object, const SceneObject& canvasObject, Vector2 point) const {
    if (!object.IsActiveInHierarchy() || object.IsDestroyRequested()) return nullptr;
    // A canvas inside another is hit as a canvas of its own.
    if (&object != &canvasObject && object.GetComponent<Canvas>()) return nullptr;
    // Children are tried before, and regardless of, their parent's own rectangle, so a child that
    // sticks out of its parent can still be hit.
    const std::vector<SceneObject*>& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (SceneObject* hit = TopmostIn(**it, canvasObject, point)) return hit;
    }
    // The canvas object itself is never a hit, so its empty areas let the pointer through to the
    // canvases below.
    if (&object == &canvasObject) return nullptr;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect || !IsTarget(object) || !DrawnRect(object, *rect).Contains(point)) return nullptr;
    // An element cut away by a mask at this point is passed over, and the search goes on with what
    // was drawn before it.
    if (!Mask::IsVisibleThroughMasks(object, point)) return nullptr;
    return &object;
}

// The nearest of the hit element and its parents (up to the canvas) that takes presses.
SceneObject* InputSystem::PressTarget(SceneObject& hit, const SceneObject& canvasObject) {
    // A press on an icon inside a button therefore belongs to the button. The canvas object is not
    // considered.
    for (SceneObject* o = &hit; o && o != &canvasObject; o = o->Parent())
        if (TakesPresses(*o)) return o;
    return nullptr;
}

// Found independently of the press target, so a button in a list yields both; with nested lists
// the innermost enabled one is taken.
ScrollRect* InputSystem::ScrollTarget(SceneObject& hit, const SceneObject& canvasObject) {
    for (SceneObject* o = &hit; o && o != &canvasObject; o = o->Parent()) {
        ScrollRect* scroll = o->GetComponent<ScrollRect>();
        if (scroll && scroll->IsActiveAndEnabled()) return scroll;
    }
    return nullptr;
}

// Also true for a pointer pressed over nothing, since such presses hold a slot too.
bool InputSystem::IsPointerDown(int pointerId) const {
    return std::any_of(_presses.begin(), _presses.end(),
                       [&](const Press& p) { return p.active && p.pointerId == pointerId; });
}

// The result points into the slots, and PointerUp empties the slot it finds; copy the press if it
// is needed after that.
InputSystem::Press* InputSystem::FindPress(int pointerId) {
    for (Press& p : _presses)
        if (p.active && p.pointerId == pointerId) return &p;
    return nullptr;
}

void InputSystem::HandlePointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: PointerDown(event); break;
        case PointerPhase::Move: PointerMove(event); break;
        case PointerPhase::Up: PointerUp(event, true); break;
        case PointerPhase::Cancel: PointerUp(event, false); break;
    }
}

void InputSystem::PointerDown(const PointerEvent& event) {
    if (FindPress(event.pointerId)) {
        Log::Warning("[InputSystem] | pointer " + std::to_string(event.pointerId) +
                     " went down again without going up; the first press is taken away");
        PointerUp({event.pointerId, PointerPhase::Cancel, event.position}, false);
    }
    Press* press = nullptr;
    for (Press& p : _presses) {
        if (!p.active) {
            press = &p;
            break;
        }
    }
    if (!press) {
        Log::Warning("[InputSystem] | pointer " + std::to_string(event.pointerId) + " | more than " +
                     std::to_string(kMaxPointers) + " pointers held; ignored");
        return;
    }
    const Hit hit = Find(event.position);
    SceneObject* target = hit.object ? PressTarget(*hit.object, hit.canvas->GetSceneObject()) : nullptr;
    *press = Press{};
    press->pointerId = event.pointerId;
    press->active = true;  // held even over nothing, so its release is known
    // Pressing anything but the focused field ends its editing.
    if (TextField* focused = TextField::Focused(_engine); focused && &focused->GetSceneObject() != target)
        Guarded("text field", [&] { focused->Blur(); });
    if (!hit.object) return;
    if (ScrollRect* scroll = ScrollTarget(*hit.object, hit.canvas->GetSceneObject())) {
        press->scroll = scroll;
        press->scrollAlive = scroll->Token();
        press->canvas = hit.canvas;
        press->canvasAlive = hit.canvas->Token();
        press->downAt = ScreenToCanvas(*hit.canvas, event.position);
    }
    if (!target) return;
    press->target = target;
    press->targetAlive = target->Token();
    PointerHandler* handler = target->GetComponent<PointerHandler>();
    if (handler && handler->IsActiveAndEnabled()) {
        press->handler = handler;
        press->handlerAlive = handler->Token();
        handler->PointerDown(event.pointerId, event.time);
    }
}

void InputSystem::PointerMove(const PointerEvent& event) {
    Press* press = FindPress(event.pointerId);
    // Moves matter only to a press that began over a scrolling view. Hovering does nothing.
    if (!press || !press->scroll || press->dragRefused) return;
    // Only the scrolling is given up; the pressed target stays and can still be clicked.
    if (!press->scrollAlive.IsAlive() || !press->canvasAlive.IsAlive()) {
        press->scroll = nullptr;
        return;
    }
    const Vector2 at = ScreenToCanvas(*press->canvas, event.position);
    if (press->dragging) {
        Guarded("drag", [&] { press->scroll->Drag(at); });
        return;
    }
    const Vector2 moved = at - press->downAt;
    // Squares are compared to avoid a root. If the threshold were 10, a move of (6, 8) would give
    // 100 against 100 and start the drag. Distances are in canvas units, not screen pixels.
    if (moved.x * moved.x + moved.y * moved.y < kDragThreshold * kDragThreshold) return;
    // A view that cannot scroll leaves the press as it is, so its buttons still take taps.
    if (!press->scroll->BeginDrag(press->downAt)) {
        // Remembered until release, so the view is not asked again at each move.
        press->dragRefused = true;
        return;
    }
    press->dragging = true;
    // The drag takes the pointer: what it pressed lets go and will not be clicked.
    PointerHandler* handler = press->handlerAlive.IsAlive() ? press->handler : nullptr;
    // Both are cleared before the handler is told, so the eventual PointerUp neither notifies it
    // twice nor clicks the target.
    press->handler = nullptr;
    press->target = nullptr;
    if (handler) handler->PointerUp(event.pointerId);
    // The handler's release may have destroyed the view or the canvas, so the tokens are asked
    // again.
    if (press->scrollAlive.IsAlive() && press->canvasAlive.IsAlive()) Guarded("drag", [&] { press->scroll->Drag(at); });
}

void InputSystem::PointerUp(const PointerEvent& event, bool released) {
    Press* found = FindPress(event.pointerId);
    if (!found) return;  // pressed outside the window, or already taken away
    // A copy, because a listener called below may start a new press in the same slot.
    const Press press = *found;
    *found = Press{};  // free before any listener runs
    if (press.dragging && press.scrollAlive.IsAlive()) {
        Guarded("drag", [&] {
            // A real release moves the view to the final position first; a cancelled drag ends
            // where it was.
            if (released && press.canvasAlive.IsAlive())
                press.scroll->Drag(ScreenToCanvas(*press.canvas, event.position));
            press.scroll->EndDrag();
        });
    }
    // Told even when the press is cancelled or the pointer has left the element, so a handler does
    // not stay pressed.
    if (press.handler && press.handlerAlive.IsAlive()) press.handler->PointerUp(event.pointerId);
    // A drag has cleared the target, so it ends here without a click, as does a press whose target
    // is gone.
    if (!released || !press.target || !press.targetAlive.IsAlive()) return;
    // Tested anew at the release point, so sliding off a button before letting go cancels the
    // click. Targets are compared, not the elements hit: pressing a button's icon and releasing on
    // its label still clicks.
    const Hit hit = Find(event.position);
    SceneObject* over = hit.object ? PressTarget(*hit.object, hit.canvas->GetSceneObject()) : nullptr;
    if (over != press.target) return;
    if (Button* button = over->GetComponent<Button>()) button->Click();
    // The click may have destroyed the object, so its token is checked before each further
    // component is looked up.
    if (!press.targetAlive.IsAlive()) return;
    if (Toggle* toggle = over->GetComponent<Toggle>()) toggle->Click();
    if (!press.targetAlive.IsAlive()) return;
    if (TextField* field = over->GetComponent<TextField>()) Guarded("text field", [&] { field->Focus(); });
}

void InputSystem::HandleWheel(const WheelEvent& event) {
    // Purely horizontal wheel movement is ignored; views receive only the vertical notches.
    if (event.delta.y == 0.0f) return;
    const Hit hit = Find(event.position);
    if (!hit.object) return;
    if (ScrollRect* scroll = ScrollTarget(*hit.object, hit.canvas->GetSceneObject()))
        Guarded("wheel", [&] { scroll->Scroll(event.delta.y); });
}

}  // namespace bopper
