// SdlInput: SDL events built by hand become the engine's input events (keys, the mouse, fingers,
// the wheel, text, controller buttons), SDL's copies of one pointer kind for the other are
// skipped, and a virtual controller comes, presses, rumbles for the haptics and goes. No display.
#include "engine/input/SdlInput.h"

#include "engine/device/Haptics.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds SDL events to the input translator and compares what comes out as plain text. The recorder
// turns each callback it records into one line, so a test can state the exact events and their
// order as strings. Small builders fill in SDL events by hand for most tests, while the last one
// attaches a virtual controller and takes its events from SDL's own queue. The translator
// remembers fingers, the window size and the last used controller between calls, so the order in
// which events are fed matters.
struct Recorder final : PlatformEvents {
    std::vector<std::string> lines;

    // Joins the parts with single spaces. The stream prints whole floats without decimals, so a
    // position of 500.0 and 125.0 reads "500 125" while 1.5 stays "1.5".
    template <class... T>
    void Line(const T&... parts) {
        std::ostringstream out;
        ((out << parts << ' '), ...);
        std::string s = out.str();
        // Drops the space after the last part. At least one part must be passed, or there would be
        // nothing to remove.
        s.pop_back();
        lines.push_back(s);
    }
    static const char* Phase(PointerPhase p) {
        switch (p) {
            case PointerPhase::Down: return "down";
            case PointerPhase::Move: return "move";
            case PointerPhase::Up: return "up";
            case PointerPhase::Cancel: return "cancel";
        }
        return "?";
    }

    void OnQuitRequested() override { Line("quit"); }
    // Focus and pause changes leave no line, so they cannot upset the exact comparisons.
    void OnFocusChanged(bool) override {}
    void OnPauseChanged(bool) override {}
    void OnScreenResized(Vector2 s) override { Line("screen", s.x, s.y); }
    // The modifiers are printed as the number their bits add up to: left Alt alone gives 4, Shift
    // with Ctrl gives 3.
    void OnKey(const KeyEvent& e) override {
        Line("key", KeyName(e.key), e.down ? "down" : "up", e.repeat ? "repeat" : "first", int(e.modifiers));
    }
    void OnPointer(const PointerEvent& e) override {
        Line("pointer", e.pointerId, Phase(e.phase), e.position.x, e.position.y);
    }
    void OnWheel(const WheelEvent& e) override { Line("wheel", e.position.x, e.position.y, e.delta.x, e.delta.y); }
    void OnTextInput(std::string_view utf8) override { Line("text", utf8); }
    void OnControllerButton(const ControllerButtonEvent& e) override {
        Line("button", e.controllerId, ControllerButtonName(e.button), e.down ? "down" : "up");
    }
    void OnControllerAdded(int id) override { Line("added", id); }
    void OnControllerRemoved(int id) override { Line("removed", id); }
};

// Only the fields set here are filled in; the rest stay zero. The key's state field is zero even
// for a key-down, so the translator has to tell down from up by the event type, and the key by its
// scancode.
SDL_Event SdlKey(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    e.key.keysym.mod = mod;
    return e;
}
// The last argument is the mouse's id. SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
// out of a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// The state is a mask of the buttons held during the move; zero means the mouse is only hovering.
SDL_Event Motion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    return e;
}
// Fills only the precise amounts and leaves the whole-number ones at zero, so a fractional scroll
// such as 1.5 must come from the precise fields.
SDL_Event Wheel(float x, float y, Uint32 direction, int mouseX, int mouseY, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    e.wheel.which = which;
    return e;
}
// Finger positions are fractions of the window from 0 to 1, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the zeroed event supplies the
    // terminator. Longer text would be cut.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}
SDL_Event PadButton(Uint32 type, SDL_JoystickID which, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}

struct SdlInputTest : ::testing::Test {
    static void SetUpTestSuite() {
        // Set before the first fixture is built, and so before its SdlInput, because SDL reads the
        // driver names when it starts. The final 1 replaces values already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    LogCapture log;
    SdlInput input;
    Recorder events;

    SdlInputTest() {
        input.SetWindowSize(1000, 500);
        SDL_Event none{};
        none.type = SDL_USEREVENT;
        // A new window size is reported by the next Translate call, not by SetWindowSize. This
        // throwaway event draws the report out, so that it does not show up in a test's first
        // result.
        input.Translate(none, events);  // takes the window size report
        events.lines.clear();
    }
};

TEST_F(SdlInputTest, EachEventBecomesOursOrNothing) {
    struct Case {
        SDL_Event event;
        const char* line;  // nullptr: nothing
    };
    // All rows go through one translator, so the finger rows form a sequence: 77 goes down, moves
    // and lifts, and a second lift finds no finger. At 1000 by 500, the position 0.5, 0.25 becomes
    // 500, 125.
    const Case cases[] = {
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_D), "key D down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_D, 1), "key D down repeat 0"},
        {SdlKey(SDL_KEYUP, SDL_SCANCODE_D), "key D up first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0, KMOD_LALT), "key Enter down first 4"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT), "key Left down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_0), "key Digit0 down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_9), "key Digit9 down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F12), "key F12 down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, KMOD_LSHIFT | KMOD_RCTRL), "key Escape down first 3"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_KP_5), "key Keypad5 down first 0"},
        {SdlKey(SDL_KEYDOWN, SDL_SCANCODE_MUTE), nullptr},  // no key of ours
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), "pointer 0 down 10 20"},
        {Motion(30, 40, SDL_BUTTON_LMASK), "pointer 0 move 30 40"},
        {Motion(30, 40, 0), nullptr},  // hovering
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60), "pointer 0 up 50 60"},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), nullptr},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID), nullptr},  // a finger's copy
        {Motion(30, 40, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), nullptr},
        {Wheel(0.0f, 1.5f, SDL_MOUSEWHEEL_NORMAL, 70, 80), "wheel 70 80 0 1.5"},
        {Wheel(1.0f, -1.0f, SDL_MOUSEWHEEL_FLIPPED, 70, 80), "wheel 70 80 -1 1"},
        {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), "pointer 1 down 500 125"},
        {Finger(SDL_FINGERMOTION, 77, 0.1f, 0.9f), "pointer 1 move 100 450"},
        {Finger(SDL_FINGERUP, 77, 0.1f, 0.9f), "pointer 1 up 100 450"},
        {Finger(SDL_FINGERUP, 77, 0.1f, 0.9f), nullptr},  // already lifted
        {Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), nullptr},  // the mouse's copy
        {Text("\xC3\xA9t\xC3\xA9"), "text \xC3\xA9t\xC3\xA9"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT), "button 4 DPadLeft down"},
        {PadButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_X), "button 4 X up"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_START), "button 4 Start down"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_TOUCHPAD), nullptr},
    };
    for (const Case& c : cases) {
        events.lines.clear();
        input.Translate(c.event, events);
        if (c.line)
            EXPECT_THAT(events.lines, ElementsAre(c.line));
        else
            EXPECT_THAT(events.lines, IsEmpty()) << (events.lines.empty() ? "" : events.lines[0]);
    }
    // Button events alone decide this: no event ever announced controller 4.
    EXPECT_EQ(input.LastUsedController(), 4);
}

// Finger 1001 gets id 1 and 2002 gets id 2, since the mouse uses 0. Lifting 1001 frees id 1 for
// 3003, while 2002 keeps its own.
TEST_F(SdlInputTest, FingersGetSmallIdsReusedAfterTheyLiftAndTheWindowSizeScalesThem) {
    input.Translate(Finger(SDL_FINGERDOWN, 1001, 0.0f, 0.0f), events);
    input.Translate(Finger(SDL_FINGERDOWN, 2002, 1.0f, 1.0f), events);
    input.Translate(Finger(SDL_FINGERUP, 1001, 0.0f, 0.0f), events);
    // The report comes out with the next finger event and ahead of it, and that finger is already
    // scaled to the new size: 0.5 of 2000 is 1000.
    input.SetWindowSize(2000, 1000);
    input.Translate(Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f), events);
    input.Translate(Finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f), events);
    EXPECT_THAT(events.lines, ElementsAre("pointer 1 down 0 0", "pointer 2 down 1000 500", "pointer 1 up 0 0",
                                          "screen 2000 1000", "pointer 1 down 1000 500", "pointer 2 move 1000 500"));
}

// The virtual joystick's motors, as the rumble reached them.
std::vector<std::pair<Uint16, Uint16>> gRumbles;
// SDL calls this in place of driving a motor; returning 0 tells it that the rumble worked.
int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
    gRumbles.emplace_back(low, high);
    return 0;
}

// Empties the queue before anything is translated. Events that SDL queues during translation wait
// for the next call.
std::vector<SDL_Event> Pump() {
    SDL_PumpEvents();
    std::vector<SDL_Event> got;
    SDL_Event e;
    while (SDL_PollEvent(&e)) got.push_back(e);
    return got;
}

TEST_F(SdlInputTest, AControllerComesPressesRumblesAndGoes) {
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version is not set.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full set of buttons and axes, the controller button constants can serve directly as
    // the virtual joystick's button numbers.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.name = "Test pad";
    desc.Rumble = &RecordRumble;
    // Returns a device index, which detaching needs later. It is not the instance id that the
    // events carry.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();

    for (const SDL_Event& e : Pump()) input.Translate(e, events);
    ASSERT_EQ(input.OpenControllerCount(), 1);
    // A controller counts as last used as soon as it is added, before any press.
    const int id = input.LastUsedController();
    EXPECT_THAT(events.lines, ElementsAre("added " + std::to_string(id)));

    // SDL finds only opened joysticks by instance id, so a result here also shows that the
    // translator opened the device.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr);
    events.lines.clear();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    // Setting the virtual button only stores its state; the update turns the change into an event.
    SDL_GameControllerUpdate();
    for (const SDL_Event& e : Pump()) input.Translate(e, events);
    EXPECT_THAT(events.lines, ElementsAre("button " + std::to_string(id) + " DPadUp down"));

    gRumbles.clear();
    Haptics::Play(HapticImpact::Light);
    Haptics::Play(HapticImpact::Medium);
    // Stops the test here unless both impacts arrived, because the lines below index into the
    // list.
    ASSERT_EQ(gRumbles.size(), 2u);
    EXPECT_GT(gRumbles[0].first, 0);
    EXPECT_GT(gRumbles[1].first, gRumbles[0].first) << "a medium impact is stronger";
    EXPECT_GT(gRumbles[1].second, gRumbles[0].second);

    events.lines.clear();
    SDL_JoystickDetachVirtual(device);
    for (const SDL_Event& e : Pump()) input.Translate(e, events);
    // SDL lets go of the held button itself as the controller goes.
    EXPECT_THAT(events.lines,
                ElementsAre("button " + std::to_string(id) + " DPadUp up", "removed " + std::to_string(id)));
    EXPECT_EQ(input.OpenControllerCount(), 0);
    EXPECT_EQ(input.LastUsedController(), -1);
    // The earlier rumbles must go first, or the list could not be empty below.
    gRumbles.clear();
    Haptics::Play(HapticImpact::Light);
    EXPECT_TRUE(gRumbles.empty()) << "no controller, no rumble";
}

}  // namespace
}  // namespace bopper
