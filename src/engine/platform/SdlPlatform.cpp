// SdlPlatform: the window, its renderer, frame pacing and the window's own events.
#include "engine/platform/SdlPlatform.h"

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/audio/SdlAudioDevice.h"
#if BOPPER_HAS_PULSE
#include "engine/audio/PulseAudioDevice.h"
#endif
#include "engine/input/SdlInput.h"
#include "engine/platform/SdlEventTimes.h"
#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/time/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace bopper {
namespace {

// Without a sound card the song clock still follows real time: silence, a millisecond a tick. Its
// reading is the frame's time, taken as the frame's wait ended (`frameBegan`, on the event clock).
class SilentRealTimeDevice final : public IAudioDevice {
public:
    explicit SilentRealTimeDevice(const double& frameBegan) : _frameBegan(frameBegan) {}
    int Frequency() const override { return 44100; }
    int Channels() const override { return 2; }
    double TickRate() const override { return 1000.0; }
    double PlayedTicks(const Time& time) override {
        _reading = _frameBegan;
        return time.realtimeSinceStartup * 1000.0;
    }
    double ReadingTime() const override { return _reading; }
    void Attach(AudioMixer*) override {}
    Description Describe() const override { return {.output = "no sound card: a silent clock following real time"}; }

private:
    const double& _frameBegan;
    double _reading = 0.0;
};

bool EnvironmentSays(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::string(set) == value;
}

// Where a PulseAudio or PipeWire (pulse) server answers, the game's own stream on it, whose clock is
// the server's playback position; otherwise (none answers, SDL_AUDIODRIVER names another driver,
// a system without libpulse) SDL's output. Says which in the log.
std::unique_ptr<IAudioDevice> OpenSoundOutput(int bufferFrames) {
    const int frames = SdlAudioDevice::CheckedBufferFrames(bufferFrames);
#if BOPPER_HAS_PULSE
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = asked ? asked : "";
    if (driver.empty() || driver == "pulseaudio") {
        PulseAudioDevice::Options options;
        options.bufferFrames = frames;
        std::string why;
        if (auto pulse = PulseAudioDevice::Open(options, &why)) {
            Log::Info("[Platform] | sound output: " + pulse->Describe().output);
            return pulse;
        }
        Log::Info("[Platform] | the sound server's own stream is not used (" + why + "); trying SDL's output");
    } else {
        Log::Info("[Platform] | SDL_AUDIODRIVER asks for SDL's " + driver + " output");
    }
#endif
    SdlAudioDevice::Options audio;
    audio.bufferFrames = frames;
    auto sdl = SdlAudioDevice::Open(audio);
    if (sdl) Log::Info("[Platform] | sound output: " + sdl->Describe().output);
    return sdl;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const SdlPlatformOptions& options, std::string* why) {
    const char* driverAsked = std::getenv("SDL_VIDEODRIVER");
    const bool asked = driverAsked && *driverAsked;
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (why) *why = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; only a caller who names one gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (why) *why = "no display available (only SDL's " + driver + " video driver works here)";
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    platform->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         std::max(320, options.width), std::max(180, options.height), flags);
    if (!platform->_window) {
        if (why) *why = std::string("the window cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(platform->_window, 320, 180);
    platform->_input = std::make_unique<SdlInput>();
    platform->_eventTimes = std::make_unique<SdlEventTimes>(EnvironmentSays("BOPPER_INPUT_TIMES", "sdl")
                                                                ? SdlEventTimes::Source::Sdl
                                                                : SdlEventTimes::Source::Server);
    platform->_pumpWhileWaiting = !EnvironmentSays("BOPPER_INPUT_PUMP", "frame");
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(platform->_window, &windowWidth, &windowHeight);
    platform->_input->SetWindowSize(windowWidth, windowHeight);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    platform->_renderer = SDL_CreateRenderer(platform->_window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!platform->_renderer) {
        Log::Warning(std::string("[Platform] | no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        platform->_renderer = SDL_CreateRenderer(platform->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!platform->_renderer) {
        if (why) *why = std::string("the window has no renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(platform->_renderer, &info) == 0) {
        platform->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("[Platform] | window renderer: ") + info.name + (platform->_vsync ? ", vsync" : ", no vsync"));
    }
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(platform->_window, &mode) == 0 && mode.refresh_rate > 0)
        platform->_refreshRate = mode.refresh_rate;
    // Sound: the sound card, or a silent clock that still follows real time.
    if (options.audioBufferFrames > 0) platform->_audio = OpenSoundOutput(options.audioBufferFrames);
    if (!platform->_audio) {
        Log::Warning("[Platform] | no sound card: the game is silent and its song clock follows real time");
        platform->_audio = std::make_unique<SilentRealTimeDevice>(platform->_frameBegan);
    }
    return platform;
}

SdlPlatform::~SdlPlatform() {
    _audio.reset();
    _eventTimes.reset();
    _input.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

IAudioDevice* SdlPlatform::AudioDevice() { return _audio.get(); }

void SdlPlatform::BeginFrame(int targetFrameRate) {
    const double now = _clock.Now();
    // Without vsync (or while minimised, when presenting does not wait) the target rate is the cap.
    // With it the display paces the loop; a cap a little above its refresh rate still holds a
    // driver that claims vsync and does not wait.
    int rate = std::clamp(targetFrameRate, 1, 1000);
    if (_vsync && !_minimized) rate = std::max(rate, _refreshRate) + std::max(rate, _refreshRate) / 10;
    const double period = 1.0 / static_cast<double>(rate);
    if (_nextFrame <= 0.0 || now - _nextFrame > period) _nextFrame = now;  // fell behind: no catching up
    while (true) {
        const double left = _nextFrame - _clock.Now();
        if (left <= 0.0) break;
        // Sleep most of the wait, then spin the last millisecond for an even beat; pumping between
        // naps of a millisecond lets SDL take each event as it comes.
        if (_pumpWhileWaiting) {
            SDL_PumpEvents();
            if (left > 0.002) SDL_Delay(1);
        } else if (left > 0.002) {
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    _nextFrame += period;
    _frameBegan = SdlAudioDevice::Now();
}

// Returning true keeps the event from the input translation in PollEvents; every window event ends
// here, even those without a case.
bool SdlPlatform::HandleWindowEvent(const SDL_Event& event, PlatformEvents& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.OnQuitRequested();
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _keyboardFocus = true;
                    ReportFocus(events);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _keyboardFocus = false;
                    ReportFocus(events);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag guards against a repeated event reporting the pause twice. The
                    // pause goes out before the focus loss.
                    if (!_minimized) events.OnPauseChanged(true);
                    _minimized = true;
                    ReportFocus(events);
                    break;
                // Some window managers bring a minimised window back maximised.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Maximising a window that was not minimised is no resume, so only a real
                    // return from minimising is reported.
                    if (_minimized) events.OnPauseChanged(false);
                    _minimized = false;
                    ReportFocus(events);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    _hidden = true;
                    ReportFocus(events);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    _hidden = false;
                    ReportFocus(events);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Pointer positions come in window units; the drawing in pixels.
                    if (_input) _input->SetWindowSize(event.window.data1, event.window.data2);
                    // No renderer is attached at first; AttachRenderer hands over the current size
                    // itself, so a change missed here is not lost.
                    if (_frames) {
                        int w = 0, h = 0;
                        OutputSize(w, h);
                        _frames->SetTargetSize(w, h);
                    }
                    break;
                default: break;
            }
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                // Holding the key sends repeats, which would flip the mode back and forth. They
                // are swallowed as well, so the game sees no key-down of the shortcut.
                if (!event.key.repeat) ToggleFullscreen();
                return true;
            }
            return false;
        }
        default: return false;
    }
}

void SdlPlatform::ReportFocus(PlatformEvents& events) {
    // All three conditions must hold. Minimising may send both a focus loss and a minimise event;
    // the first to arrive turns this false and the second changes nothing.
    const bool focus = _keyboardFocus && !_minimized && !_hidden;
    if (focus == _reportedFocus) return;
    // Stored before the callback, so the receiver is called once per change. It starts as true, so
    // a first focus gain at startup is not reported.
    _reportedFocus = focus;
    Log::Info(std::string("[Platform] | the window ") + (focus ? "has the focus again" : "lost the focus") +
              (_minimized ? " (minimised)" : _hidden ? " (hidden)" : ""));
    events.OnFocusChanged(focus);
}

void SdlPlatform::PollEvents(PlatformEvents& events) {
    SDL_Event event;
    _eventTimes->BeginPoll();
    while (SDL_PollEvent(&event)) {
        const double time = _eventTimes->Stamp(event);
        if (event.type == SDL_SYSWMEVENT) continue;  // its time is the next event's
        if (HandleWindowEvent(event, events)) continue;
        if (_input) _input->Translate(event, events, time);
    }
}

void SdlPlatform::SetTextInput(bool wanted) {
    if (_input) _input->SetTextInput(wanted);
}

void SdlPlatform::Present() {
    // Drawing and presenting take most of a busy frame: events that come meanwhile are taken (and
    // stamped by SDL) on either side of the present, not only at the next frame's poll.
    if (_pumpWhileWaiting) SDL_PumpEvents();
    SDL_RenderPresent(_renderer);
    if (_pumpWhileWaiting) SDL_PumpEvents();
}

void SdlPlatform::OpenURL(std::string_view url) {
    // SDL hands the address to the system's opener as one argument, with no shell between; only a
    // web address goes there, whoever asks.
    if (!Application::IsWebAddress(url)) {
        Log::Warning("[Platform] | OpenURL | not an http or https address; refused");
        return;
    }
    // A string_view need not end in a zero, which SDL's C interface requires, so the address is
    // copied.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("[Platform] | cannot open '" + address + "': " + SDL_GetError());
}

void SdlPlatform::OutputSize(int& width, int& height) const {
    // The fallback is in window units, which equal pixels only when the display is not scaled.
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) SDL_GetWindowSize(_window, &width, &height);
}

// The pointer is not owned: attach nullptr before the renderer is destroyed, or the next size
// change would use it.
void SdlPlatform::AttachRenderer(FrameRenderer* renderer) {
    _frames = renderer;
    if (_frames) {
        int w = 0, h = 0;
        OutputSize(w, h);
        _frames->SetTargetSize(w, h);
    }
}

// The desktop flag includes the bit of plain fullscreen, so either kind counts.
bool SdlPlatform::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlPlatform::ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

void SdlPlatform::SetFullscreen(bool on) {
    // The new size is not passed on here; it reaches the renderer as a size event in a later
    // PollEvents.
    if (on == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("[Platform] | fullscreen cannot be changed: ") + SDL_GetError());
}

}  // namespace bopper
