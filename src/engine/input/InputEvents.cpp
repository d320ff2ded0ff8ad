// InputEvents: the names of keys and controller buttons, in the order of their enums.
#include "engine/input/InputEvents.h"

#include <array>

namespace bopper {
namespace {

// An enum value doubles as the index of its name: going from value to name is one bounds-checked
// array read, and going from name to value is a scan whose index is cast back to the enum. Both
// tables take their length from the enum's Count and are checked while compiling, so an enum entry
// added without its name stops the build.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Left", "Right", "Up", "Down",
    "Escape", "Enter", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftSuper", "RightSuper",
    "CapsLock",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Apostrophe", "Grave", "Comma",
    "Period", "Slash",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
};

constexpr std::array<std::string_view, kControllerButtonCount> kButtonNames{
    "None",
    "DPadLeft", "DPadDown", "DPadUp", "DPadRight",
    "A", "B", "X", "Y",
    "Back", "Start", "Guide",
    "LeftShoulder", "RightShoulder", "LeftStick", "RightStick",
};

// Every slot named: a missing name would shift all that follow.
constexpr bool AllNamed(auto names) {
    for (std::string_view n : names)
        if (n.empty()) return false;
    return true;
}
// A table one name short ends in an empty slot and fails here, while one name too many does not
// compile at all. The order in between has to be kept by hand.
static_assert(AllNamed(kKeyNames) && kKeyNames[kKeyCount - 1] == "KeypadPeriod");
static_assert(AllNamed(kButtonNames) && kButtonNames[kControllerButtonCount - 1] == "RightStick");

// The match is exact, including case: "D" is found at index 4 and gives Key::D, "d" gives nothing.
// "None" is a name like the others and gives the None value, not an empty optional.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Count equals the table's size, so it falls outside and gets the empty name.
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) { return FromName<Key>(kKeyNames, name); }

std::string_view ControllerButtonName(ControllerButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view{};
}

std::optional<ControllerButton> ControllerButtonFromName(std::string_view name) {
    // Both tables hold an "A", at index 1 for keys and 5 for buttons, so the table passed here
    // decides the meaning.
    return FromName<ControllerButton>(kButtonNames, name);
}

}  // namespace bopper
