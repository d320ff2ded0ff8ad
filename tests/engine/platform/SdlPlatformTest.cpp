// The window platform: no display is said in one line; on SDL's offscreen video driver (asked for
// by name) a window opens, and its events reach the engine's side — quit, focus, the fullscreen
// keys kept for itself, every other key handed on as input — and every way a desktop takes the
// window's focus (keyboard focus, minimising, hiding) is one focus loss.
#include "engine/platform/SdlPlatform.h"

#include "engine/platform/PlatformEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Sets or clears an environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

struct Recorded final : PlatformEvents {
    int quits = 0;
    std::vector<bool> focus;
    std::vector<bool> pause;
    std::vector<Key> keysDown;
    void OnQuitRequested() override { ++quits; }
    void OnFocusChanged(bool hasFocus) override { focus.push_back(hasFocus); }
    void OnPauseChanged(bool paused) override { pause.push_back(paused); }
    void OnKey(const KeyEvent& event) override {
        if (event.down) keysDown.push_back(event.key);
    }
};

void PushKey(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

std::unique_ptr<SdlPlatform> OpenOffscreen(std::string& why) {
    SdlPlatformOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    options.audioBufferFrames = 0;  // no sound card in these tests
    return SdlPlatform::Open(options, &why);
}

TEST(SdlPlatformTest, WithoutADisplayItSaysSoInOneLine) {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_EQ(SdlPlatform::Open({}, &why), nullptr);
    EXPECT_EQ(why.rfind("no display available", 0), 0u) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
}

TEST(SdlPlatformTest, AWindowsEventsReachTheEngineAndTheFullscreenKeysStayWithIt) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    std::string why;
    auto platform = OpenOffscreen(why);
    if (!platform) GTEST_SKIP() << "SDL's offscreen driver cannot open a window here: " << why;
    ASSERT_NE(platform->Renderer(), nullptr);
    ASSERT_NE(platform->AudioDevice(), nullptr);  // the silent real-time clock

    Recorded events;
    platform->PollEvents(events);  // what the window's opening queued
    events = Recorded{};
    const bool wasFullscreen = platform->IsFullscreen();
    PushKey(SDL_SCANCODE_F11, SDLK_F11);
    platform->PollEvents(events);
    EXPECT_NE(platform->IsFullscreen(), wasFullscreen);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_SCANCODE_D, SDLK_d);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform->PollEvents(events);

    EXPECT_EQ(events.keysDown, (std::vector<Key>{Key::D}));  // F11 and Alt+Enter are the window's
    EXPECT_EQ(platform->IsFullscreen(), wasFullscreen);      // and back
    EXPECT_EQ(events.focus, (std::vector<bool>{false}));
    EXPECT_EQ(events.quits, 1);
    int w = 0, h = 0;
    platform->OutputSize(w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST(SdlPlatformTest, MinimisingHidingOrAnotherWindowTakingTheKeysIsOneFocusLoss) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    std::string why;
    auto platform = OpenOffscreen(why);
    if (!platform) GTEST_SKIP() << "SDL's offscreen driver cannot open a window here: " << why;
    Recorded opening;
    platform->PollEvents(opening);  // what the window's opening queued

    const struct {
        const char* what;
        std::vector<Uint8> events;
        std::vector<bool> focus;
        std::vector<bool> pause;
    } cases[] = {
        {"another window takes the keys, then gives them back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {false, true}, {}},
        // A window manager that minimises without moving the keyboard focus.
        {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {false, true}, {true, false}},
        {"minimised, the keys go elsewhere, restored, the keys come back",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {false, true}, {true, false}},
        {"minimised, brought back maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, {false, true},
         {true, false}},
        {"a workspace switch hides the window and shows it again",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED},
         {false, true}, {}},
        {"restored but the keys stay with another window",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {false}, {true, false}},
        {"and they come back", {SDL_WINDOWEVENT_FOCUS_GAINED}, {true}, {}},
        {"a maximise of a window that was not minimised changes nothing", {SDL_WINDOWEVENT_MAXIMIZED}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Uint8 e : c.events) PushWindowEvent(e);
        Recorded events;
        platform->PollEvents(events);
        EXPECT_EQ(events.focus, c.focus);
        EXPECT_EQ(events.pause, c.pause);
    }
}

}  // namespace
}  // namespace bopper
