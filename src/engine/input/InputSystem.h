// InputSystem: the engine's input, fed by the platform in the frame's events phase (so buttons
// and lane keys react before any Update). Every engine owns one (engine.GetInput()).
//
// Holds: the keyboard's state (held, went down or up this frame), the connected controllers and
// their buttons, the presses of every pointer, and the size of the screen pointer positions are
// measured in (1920 × 1080 until the platform reports its own).
// Pointers reach the interface: a pointer going down lands on the topmost element under it among
// the active canvases (higher sortingOrder first, then the canvas made later; inside a canvas,
// later siblings and children over earlier ones, as they are drawn). Elements that can be hit
// are rectangles with a visible Image, a Button, a Toggle, a TextField, a ScrollRect or a
// PointerHandler, not clipped away by a Mask above them; a hit one hides those below it. The press
// goes to the nearest of the element and its parents that takes presses: PointerHandler's
// PointerDown at once and PointerUp when that pointer lifts, wherever it is; a Button or Toggle is
// clicked, a TextField focused, when the pointer is released over the same element. Every pointer
// is independent, so fingers on two lanes hold both. A pointer that moves further than
// kDragThreshold drags the nearest ScrollRect above what it hit (the press is let go and no click
// follows; a view that cannot scroll leaves the press alone); the wheel scrolls the one under the
// mouse.
// Text: a press anywhere but on the focused TextField blurs it; typed text goes to the focused
// field, and while one is focused the keys going down are its own (Backspace, Enter submits,
// Escape blurs) and are not published; releases always are.
// Losing the application's focus lets go of everything: held keys and controller buttons publish
// their release, pointers are taken away without a click.
// Publishes: onKey (every key event, repeats flagged), onControllerButton, onControllerAdded,
// onControllerRemoved. Each event keeps the time the platform stamped it with (a pointer's reaches
// the PointerHandler it presses); the releases it makes itself have none.
// Steady state allocates nothing per event.
#pragma once

#include "engine/events/Lifetime.h"
#include "engine/events/ListenerList.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

namespace bopper {

class Canvas;
class Engine;
class PointerHandler;
class SceneObject;
class ScrollRect;

class InputSystem {
public:
    // Pointers held at once beyond this are refused with a warning.
    static constexpr int kMaxPointers = 16;
    // Canvas units a pointer moves before it drags a scroll view rather than pressing.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr int kMaxControllers = 8;

    explicit InputSystem(Engine& engine);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Keyboard, as of this frame's events. Repeats do not count as going down.
    bool IsDown(Key key) const;
    bool WentDown(Key key) const;
    bool WentUp(Key key) const;
    // On any connected controller.
    bool IsDown(ControllerButton button) const;
    bool WentDown(ControllerButton button) const;
    int ControllerCount() const;
    // The controller whose button went down last (or that came last); -1 when none.
    int LastUsedController() const { return _lastController; }

    // A size that is not positive is refused with a warning.
    void SetScreenSize(Vector2 size);
    Vector2 ScreenSize() const { return _screenSize; }
    // A screen position (pixels, y down) in `canvas` units (y up). The canvas covers the screen,
    // so this is the position over ScaleFactor() when the canvas's screenSize is the input's
    // screen, and stays right when the renderer's pixels are finer than the pointer's (high-density
    // displays).
    Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen) const;
    // The topmost element a pointer at `screen` lands on; nullptr when none.
    SceneObject* HitTest(Vector2 screen);
    bool IsPointerDown(int pointerId) const;
    // A text field is focused: the platform shows its on-screen keyboard or starts text input.
    bool WantsTextInput() const;

    ListenerList<void(const KeyEvent&)> onKey;
    ListenerList<void(const ControllerButtonEvent&)> onControllerButton;
    ListenerList<void(int)> onControllerAdded;
    ListenerList<void(int)> onControllerRemoved;

    // The engine calls these in its events phase, in the platform's order (tests may call them).
    // BeginFrame starts the frame's "went down/up" record.
    void BeginFrame();
    void HandleKey(const KeyEvent& event);
    void HandlePointer(const PointerEvent& event);
    void HandleWheel(const WheelEvent& event);
    void HandleText(std::string_view utf8);
    void HandleControllerButton(const ControllerButtonEvent& event);
    void HandleControllerAdded(int controllerId);
    void HandleControllerRemoved(int controllerId);
    void HandleFocus(bool hasFocus);
    // Releases every held key and controller button (publishing each release) and takes every
    // pointer away without a click.
    void ReleaseAll();

private:
    struct Hit {
        SceneObject* object = nullptr;
        const Canvas* canvas = nullptr;
    };
    struct Press {
        int pointerId = 0;
        bool active = false;
        // The element that took the press (clicked when released over it again).
        SceneObject* target = nullptr;
        LivenessToken targetAlive;
        PointerHandler* handler = nullptr;
        LivenessToken handlerAlive;
        // The scroll view it may drag, in the units of its canvas.
        ScrollRect* scroll = nullptr;
        LivenessToken scrollAlive;
        const Canvas* canvas = nullptr;
        LivenessToken canvasAlive;
        Vector2 downAt{};
        bool dragging = false;
        bool dragRefused = false;
    };
    struct Controller {
        int id = 0;
        bool connected = false;
        std::bitset<kControllerButtonCount> down, wentDown;
    };

    Hit Find(Vector2 screen);
    SceneObject* TopmostIn(SceneObject& object, const SceneObject& canvasObject, Vector2 point) const;
    static SceneObject* PressTarget(SceneObject& hit, const SceneObject& canvasObject);
    static ScrollRect* ScrollTarget(SceneObject& hit, const SceneObject& canvasObject);
    void PointerDown(const PointerEvent& event);
    void PointerMove(const PointerEvent& event);
    void PointerUp(const PointerEvent& event, bool released);
    Press* FindPress(int pointerId);
    Controller* FindController(int controllerId);
    Controller* AddController(int controllerId);
    void PublishKey(const KeyEvent& event);
    // True when the focused text field took the key.
    bool EditText(const KeyEvent& event);
    void PublishButton(const ControllerButtonEvent& event);

    Engine& _engine;
    Vector2 _screenSize{1920.0f, 1080.0f};
    std::bitset<kKeyCount> _down, _wentDown, _wentUp;
    std::array<Controller, kMaxControllers> _controllers{};
    int _lastController = -1;
    std::array<Press, kMaxPointers> _presses{};
    // Reused by every hit test.
    std::vector<const Canvas*> _canvases;
};

}  // namespace bopper
