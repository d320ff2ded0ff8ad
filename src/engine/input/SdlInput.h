// SdlInput: SDL's input events in the engine's input vocabulary, and the game controllers SDL
// finds, with their rumble. The window platform owns one and hands it every event it does not
// handle itself.
//
// Keys by physical position (scancode), repeats flagged; the mouse's left button, its motion
// while held and its wheel as pointer 0; fingers as pointers 1 and up (SDL's normalised touch
// positions scaled by the window size it is told), ignoring the events SDL makes up from one
// kind for the other; typed text; controllers opened when they come and closed when they go,
// and their buttons.
// Holds: the open controllers, the fingers down, the window size. Installs the haptics player:
// HapticImpact::Light and ::Medium rumble the controller used last (short and weak, longer and
// stronger) when it can rumble; until a controller is used, nothing rumbles.
#pragma once

#include "engine/input/InputEvents.h"
#include "engine/render/Vector2.h"

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace bopper {

class PlatformEvents;
enum class HapticImpact;

class SdlInput {
public:
    static constexpr int kMaxFingers = 10;

    // Starts SDL's controller subsystem (an error in the log when it cannot; the keyboard, the
    // mouse and touch still work) and installs the haptics player.
    SdlInput();
    // Closes the controllers, removes its haptics player and stops the subsystem.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in the units of SDL's mouse positions. Reported (OnScreenResized) before the
    // next event translated; fingers are scaled by it.
    void SetWindowSize(int width, int height);
    // Events it does not know are left alone. `time`: when the event happened (InputEvents.h),
    // carried by the key, pointer and controller events it becomes.
    void Translate(const SDL_Event& event, PlatformEvents& events, double time = kNoEventTime);
    // Starts or stops SDL's text input (the on-screen keyboard on phones) when it changes: the
    // platform passes InputSystem::WantsTextInput() once a frame.
    void SetTextInput(bool wanted);

    // The controller (SDL's joystick instance id) whose button went down last, or that came last; -1 when none.
    int LastUsedController() const { return _lastUsed; }
    int OpenControllerCount() const;
    // Rumbles the controller used last, if it can; what the haptics player does.
    void Rumble(HapticImpact impact);

private:
    struct Pad;
    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        bool down = false;
    };

    void ControllerAdded(int deviceIndex, PlatformEvents& events);
    void ControllerRemoved(int instanceId, PlatformEvents& events);
    // Our pointer id of an SDL finger; `take` gives a new one to a finger going down. -1 if none.
    int FingerPointer(std::int64_t touchId, std::int64_t fingerId, bool take);

    std::vector<Pad> _pads;
    std::array<Finger, kMaxFingers> _fingers{};
    int _lastUsed = -1;
    Vector2 _window{1920.0f, 1080.0f};
    Vector2 _mouse;
    bool _sizePending = false;
    bool _controllers = false;
};

}  // namespace bopper
