// SdlInput: SDL scancodes, mouse, touch, text and controller events turned into the engine's
// input events; controllers opened and closed as they come and go; their rumble as haptics.
#include "engine/input/SdlInput.h"

#include "engine/device/Haptics.h"
#include "engine/input/InputEvents.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace bopper {

// Turns SDL events into calls on PlatformEvents, one event at a time, and plays haptic impacts as
// controller rumble. Translate first reports a pending window size, then maps the event through
// the lookup helpers and drops it when they find no engine equivalent. Controllers that come and
// go update _pads, and _lastUsed, set there and by button presses, picks the pad that Rumble
// drives. Fingers hold a slot in _fingers, and with it a pointer id, from touch to lift. The
// haptics player captures this object, so gPlayerOwner tells the destructor whether the installed
// player is still its own.
struct SdlInput::Pad {
    // Owned, but Pad has no destructor: whoever drops a Pad from _pads must close this first, or
    // SDL's open count stays raised.
    SDL_GameController* controller = nullptr;
    // SDL's joystick instance id, which button and removal events carry; not the device index that
    // an added event carries.
    int id = -1;
};

namespace {

// The SdlInput whose player is installed: the last one made and still alive.
SdlInput* gPlayerOwner = nullptr;

// The range checks turn an offset in SDL's numbering into the same offset in Key, so Key must list
// each of these runs in SDL's order without gaps. SDL_SCANCODE_D, for example, is 3 past
// SDL_SCANCODE_A and becomes the value 3 past Key::A.
Key KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // The run stops at 9 because SDL numbers 0 after 9, not before 1; the keypad is laid out the
    // same way. Both zeros are matched in the switch instead.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    // SDL's F13 and up do not follow F12 directly, so the run ends here and those keys fall
    // through to Key::None.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_LGUI: return Key::LeftSuper;
        case SDL_SCANCODE_RGUI: return Key::RightSuper;
        case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
        default: return Key::None;
    }
}

// A button without a case here gives None, which makes Translate drop the event before it can
// change the controller used last.
ControllerButton ButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        default: return ControllerButton::None;
    }
}

// Each KMOD mask covers the left and the right key, so either one sets the same single flag. Lock
// states such as Caps Lock are in SDL's mask too but are not passed on.
std::uint8_t ModifiersOf(Uint16 mod) {
    std::uint8_t m = 0;
    if (mod & KMOD_SHIFT) m |= KeyModifier::kShift;
    if (mod & KMOD_CTRL) m |= KeyModifier::kControl;
    if (mod & KMOD_ALT) m |= KeyModifier::kAlt;
    if (mod & KMOD_GUI) m |= KeyModifier::kSuper;
    return m;
}

// Low- and high-frequency motor strengths and length of each impact.
struct RumbleShape {
    // Out of SDL's full range of 0 to 0xFFFF.
    Uint16 low, high;
    Uint32 milliseconds;
};
// 0x2000 is an eighth of full strength on the low motor and 0x4800 a little over a quarter on the
// high one, for 40 ms.
constexpr RumbleShape kLight{0x2000, 0x4800, 40};
// 0x6000 and 0xA000 are about 38% and 63% of full strength, for 90 ms.
constexpr RumbleShape kMedium{0x6000, 0xA000, 90};

}  // namespace

SdlInput::SdlInput() {
    // SDL counts subsystem starts, so _controllers remembers a success and the destructor makes
    // exactly one matching quit, or none after a failure.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _controllers = true;
    } else {
        Log::Error(std::string("[SdlInput] | controllers unavailable: ") + SDL_GetError());
    }
    gPlayerOwner = this;
    // The player keeps a bare pointer to this object, so it must be gone before the object is. A
    // second SdlInput replaces both the player and gPlayerOwner.
    Haptics::SetPlayer([this](HapticImpact impact) { Rumble(impact); });
}

SdlInput::~SdlInput() {
    // When a newer SdlInput has taken over, the installed player is not this object's and must
    // stay.
    if (gPlayerOwner == this) {
        Haptics::SetPlayer(nullptr);
        gPlayerOwner = nullptr;
    }
    // The player goes first, then the pads, then the subsystem: the handles have to be closed
    // while SDL's controller support is still running.
    for (Pad& pad : _pads) SDL_GameControllerClose(pad.controller);
    _pads.clear();
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::OpenControllerCount() const { return static_cast<int>(_pads.size()); }

void SdlInput::SetWindowSize(int width, int height) {
    // A zero or negative size would put every finger at the edge or outside the window, so the
    // previous size stays.
    if (width <= 0 || height <= 0) {
        Log::Warning("[SdlInput] | SetWindowSize | " + std::to_string(width) + " x " + std::to_string(height) +
                     " is not a window; ignored");
        return;
    }
    _window = {static_cast<float>(width), static_cast<float>(height)};
    // There is no PlatformEvents to call here, so the report waits for Translate. Several changes
    // before the next event give one report with the latest size.
    _sizePending = true;
}

void SdlInput::Translate(const SDL_Event& event, PlatformEvents& events, double time) {
    if (_sizePending) {
        _sizePending = false;
        events.OnScreenResized(_window);
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(event.key.keysym.scancode);
            if (key == Key::None) return;
            events.OnKey(
                {key, event.type == SDL_KEYDOWN, event.key.repeat != 0, ModifiersOf(event.key.keysym.mod), time});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as fingers; SDL's mouse copies of them are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            _mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            events.OnPointer({kMousePointerId, down ? PointerPhase::Down : PointerPhase::Up, _mouse, time});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            _mouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            if (event.motion.state & SDL_BUTTON_LMASK)
                events.OnPointer({kMousePointerId, PointerPhase::Move, _mouse, time});
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            _mouse = {static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)};
#endif
            events.OnWheel({_mouse, {event.wheel.preciseX * flip, event.wheel.preciseY * flip}});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's touch copies of the mouse are skipped: the mouse is pointer 0 already.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const int id = FingerPointer(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            if (phase == PointerPhase::Up) _fingers[static_cast<std::size_t>(id - kFirstFingerId)].down = false;
            events.OnPointer({id, phase, {event.tfinger.x * _window.x, event.tfinger.y * _window.y}, time});
            return;
        }
        case SDL_TEXTINPUT: events.OnTextInput(std::string_view(event.text.text)); return;
        case SDL_CONTROLLERDEVICEADDED: ControllerAdded(event.cdevice.which, events); return;
        case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(event.cdevice.which, events); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const ControllerButton button = ButtonOf(event.cbutton.button);
            if (button == ControllerButton::None) return;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (down) _lastUsed = event.cbutton.which;
            events.OnControllerButton({event.cbutton.which, button, down, time});
            return;
        }
        default: return;
    }
}

void SdlInput::SetTextInput(bool wanted) {
    // Compares with SDL's own state instead of a stored flag, so the call can be repeated each
    // frame and also corrects a change made elsewhere.
    if ((SDL_IsTextInputActive() == SDL_TRUE) == wanted) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

int SdlInput::FingerPointer(std::int64_t touchId, std::int64_t fingerId, bool take) {
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        const Finger& f = _fingers[i];
        // A lifted finger's slot keeps its old ids, so down must be checked too. Both ids are
        // compared because finger ids may repeat between touch devices.
        if (f.down && f.touchId == touchId && f.fingerId == fingerId) return kFirstFingerId + static_cast<int>(i);
    }
    if (!take) return -1;
    // The lowest free id, so ids stay small and are reused once a finger lifts.
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i].down) continue;
        // With slots 0, 1 and 2 taken and slot 1 lifted, the next finger gets slot 1 and so the
        // pointer id kFirstFingerId + 1.
        _fingers[i] = {touchId, fingerId, true};
        return kFirstFingerId + static_cast<int>(i);
    }
    Log::Warning("[SdlInput] | more than " + std::to_string(kMaxFingers) + " fingers down; ignored");
    return -1;
}

void SdlInput::ControllerAdded(int deviceIndex, PlatformEvents& events) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("[SdlInput] | controller " + std::to_string(deviceIndex) +
                     " could not be opened: " + SDL_GetError());
        return;
    }
    // The device index may shift as controllers come and go; the instance id stays the same for as
    // long as the controller is connected.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (std::any_of(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.id == id; })) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts the opens
        return;
    }
    _pads.push_back({controller, id});
    // A new controller becomes the rumble target before any of its buttons is pressed.
    _lastUsed = id;
    const char* name = SDL_GameControllerName(controller);
    Log::Info("[SdlInput] | controller " + std::to_string(id) + " connected: " + (name ? name : "unnamed") +
              (SDL_GameControllerHasRumble(controller) ? " (rumble)" : ""));
    // Told last, so a listener that asks for the controller count or the one used last sees the
    // new pad.
    events.OnControllerAdded(id);
}

void SdlInput::ControllerRemoved(int instanceId, PlatformEvents& events) {
    auto it = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.id == instanceId; });
    // Removal of a controller that was not opened here is not reported, so listeners hear of a
    // removal only after an addition.
    if (it == _pads.end()) return;
    SDL_GameControllerClose(it->controller);
    _pads.erase(it);
    // Falls back to the most recently added pad that is left: with pads 3, 4 and 5 open and 5
    // removed, 4 takes over.
    if (_lastUsed == instanceId) _lastUsed = _pads.empty() ? -1 : _pads.back().id;
    Log::Info("[SdlInput] | controller " + std::to_string(instanceId) + " disconnected");
    events.OnControllerRemoved(instanceId);
}

void SdlInput::Rumble(HapticImpact impact) {
    // Looked up by id on each impact, since adding or erasing pads can move the entries of _pads.
    // No pad matches while _lastUsed is -1 and none is open.
    auto it = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.id == _lastUsed; });
    if (it == _pads.end() || !SDL_GameControllerHasRumble(it->controller)) return;
    const RumbleShape& shape = impact == HapticImpact::Medium ? kMedium : kLight;
    // SDL replaces a rumble still running on this controller, so quick impacts do not queue up.
    SDL_GameControllerRumble(it->controller, shape.low, shape.high, shape.milliseconds);
}

}  // namespace bopper
