// InputEvents: the game's own vocabulary of input — keys, pointers (the mouse and fingers), the
// mouse wheel, typed text and game controllers — in which every platform reports what the player
// does, so nothing above the platform sees a platform's own codes.
#pragma once

#include "engine/render/Vector2.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace bopper {

// Keys are physical positions, named after a US layout: the key left of F is D on every layout,
// so lane keys stay under the same fingers.
enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Escape, Enter, Space, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The buttons of a game controller, by position (A is the bottom face button).
enum class ControllerButton : std::uint8_t {
    None,
    DPadLeft, DPadDown, DPadUp, DPadRight,
    A, B, X, Y,
    Back, Start, Guide,
    LeftShoulder, RightShoulder, LeftStick, RightStick,
    Count
};
inline constexpr int kControllerButtonCount = static_cast<int>(ControllerButton::Count);

// Names for storage and display: "D", "Left", "Digit1", "F11", "DPadLeft", "A". Key::None is
// "None"; Count and values out of range have no name (empty).
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view ControllerButtonName(ControllerButton button);
std::optional<ControllerButton> ControllerButtonFromName(std::string_view name);

// When an input event happened: seconds on the platform's event clock, the clock its audio device
// times its readings with (IAudioDevice::ReadingTime), so that a press can be put on the song
// (SDL's performance counter in a window, the virtual clock headless). kNoEventTime when nobody
// knows, as for the releases the engine makes itself when the focus goes.
inline constexpr double kNoEventTime = std::numeric_limits<double>::quiet_NaN();
// NaN and the infinities are no time.
constexpr bool HasEventTime(double time) {
    return time == time && time != std::numeric_limits<double>::infinity() &&
           time != -std::numeric_limits<double>::infinity();
}

// Bits of KeyEvent::modifiers.
namespace KeyModifier {
inline constexpr std::uint8_t kShift = 1, kControl = 2, kAlt = 4, kSuper = 8;
}

struct KeyEvent {
    Key key = Key::None;
    bool down = false;
    // A key held long enough to repeat; the first press has it false.
    bool repeat = false;
    std::uint8_t modifiers = 0;
    double time = kNoEventTime;
};

// The mouse is pointer 0 (its left button); fingers are 1 and up, each its own pointer for as
// long as it touches.
inline constexpr int kMousePointerId = 0;
inline constexpr int kFirstFingerId = 1;

enum class PointerPhase : std::uint8_t {
    Down,
    Move,
    Up,
    // Taken away without a release (the system kept the touch): lets go without a click.
    Cancel,
};

struct PointerEvent {
    int pointerId = kMousePointerId;
    PointerPhase phase = PointerPhase::Down;
    // Screen pixels from the top-left corner, y downwards, as windows report them.
    Vector2 position;
    double time = kNoEventTime;
};

struct WheelEvent {
    // Where the mouse is, as in PointerEvent.
    Vector2 position;
    // Notches; y > 0 scrolls away from the player (up), x > 0 to the right.
    Vector2 delta;
};

struct ControllerButtonEvent {
    int controllerId = 0;
    ControllerButton button = ControllerButton::None;
    bool down = false;
    double time = kNoEventTime;
};

}  // namespace bopper
