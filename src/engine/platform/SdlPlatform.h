// SdlPlatform: the game in a window. A resizable window with an SDL renderer (vsync on; when the
// display cannot pace frames, the loop waits for the target frame rate itself), F11 and Alt+Enter
// toggling fullscreen, the other input events handed to the input module, and the sound output as
// the audio device: the game's own stream on a PulseAudio or PipeWire (pulse) server where one
// answers (its clock is the server's playback position), SDL's output otherwise. The application has the focus while the window has the keyboard focus and
// is neither minimised nor hidden, so every way a desktop takes it away (another window on top,
// minimising, a switch of workspace, whichever of these events the window manager sends) is one
// focus loss, and the focus comes back only when all three are back; minimising is also reported
// as the application's pause.
//
// Input events are stamped with when they happened on SDL's performance counter, the sound card's
// clock (SdlEventTimes: the X server's own times under X11). While a frame waits for its turn, and
// on both sides of the present, the platform pumps SDL's events, so that those SDL stamps itself
// are taken as they come; an event that comes while the present itself runs (where a software
// renderer spends most of the frame) still waits for the next pump, which only the server's times
// see through (BOPPER_INPUT_PUMP=frame pumps once a frame, for a benchmark's comparison).
//
// Holds: the window, the renderer, the audio device and the input translation.
// Publishes (through PlatformEvents): quit, focus, pause and input events.
#pragma once

#include "engine/platform/IPlatform.h"
#include "engine/time/RealClock.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace bopper {

class FrameRenderer;
class SdlEventTimes;
class SdlInput;

struct SdlPlatformOptions {
    std::string title = "Bopper";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames of the sound output's buffer (the server stream's target buffer, or SDL's); 0 opens no
    // sound output (a silent clock follows real time).
    int audioBufferFrames = 512;
};

class SdlPlatform final : public IPlatform {
public:
    // nullptr, with `why` filled in, when no window can be opened (no display).
    static std::unique_ptr<SdlPlatform> Open(const SdlPlatformOptions& options, std::string* why = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    const IClock& Clock() const override { return _clock; }
    // With vsync the renderer's present paces the loop; without it this waits for the frame's turn.
    void BeginFrame(int targetFrameRate) override;
    void PollEvents(PlatformEvents& events) override;
    void Present() override;
    void OpenURL(std::string_view url) override;
    IAudioDevice* AudioDevice() override;

    SDL_Renderer* Renderer() const { return _renderer; }
    SDL_Window* Window() const { return _window; }
    // The drawable size in pixels.
    void OutputSize(int& width, int& height) const;
    // Told of every change of the window's size.
    void AttachRenderer(FrameRenderer* renderer);
    void ToggleFullscreen();
    // The desktop's size, borderless, or back to the window; nothing when it is so already.
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const;
    bool HasVsync() const { return _vsync; }
    // Starts or stops text input (an on-screen keyboard where there is one) when it changes; the
    // game passes its input system's WantsTextInput() once a frame.
    void SetTextInput(bool wanted);

private:
    SdlPlatform() = default;
    // True when the platform handled the event itself.
    bool HandleWindowEvent(const SDL_Event& event, PlatformEvents& events);

    RealClock _clock;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    FrameRenderer* _frames = nullptr;
    std::unique_ptr<IAudioDevice> _audio;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<SdlEventTimes> _eventTimes;
    bool _pumpWhileWaiting = true;
    // When the frame's wait ended, on the event clock: a silent device's readings are timed by it.
    double _frameBegan = 0.0;
    bool _vsync = false;
    // Reports the focus when the window's keyboard focus, minimising or hiding changed it.
    void ReportFocus(PlatformEvents& events);

    bool _minimized = false;
    bool _keyboardFocus = true;
    bool _hidden = false;
    bool _reportedFocus = true;
    int _refreshRate = 60;
    double _nextFrame = 0.0;
};

}  // namespace bopper
