// HeadlessPlatform: runs the game without a window on a virtual clock that moves exactly one
// frame per frame, with quit, focus, pause and input events scripted by the caller, and a null
// audio device whose clock counts those frames at the same rate. The virtual clock is its event
// clock: an input event is stamped with the time scripted for it, or else with the clock's time
// of the frame that delivers it (and never later than that: nothing arrives before it happened).
#pragma once

#include "engine/audio/NullAudioDevice.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/IPlatform.h"
#include "engine/time/VirtualClock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class HeadlessPlatform : public IPlatform {
public:
    // A frame rate below 1 is refused with an error and 60 is used.
    explicit HeadlessPlatform(int fps = 60);

    const IClock& Clock() const override { return _clock; }
    // Frame n reads n / fps seconds, computed afresh each frame so that no error accumulates.
    void BeginFrame(int targetFrameRate) override;
    void PollEvents(PlatformEvents& events) override;
    void Present() override {}
    // Recorded instead of opened.
    void OpenURL(std::string_view url) override;
    // Silent; one tick per frame at Fps(). A test may override it to hand the engine its own device.
    NullAudioDevice* AudioDevice() override { return &_audioDevice; }
    // Recorded: there is no window to change.
    void SetFullscreen(bool on) override { _fullscreenRequests.push_back(on); }

    // Scripted events, delivered in the events phase of the next frame, in the order queued.
    void QueueQuit();
    void QueueFocus(bool hasFocus);
    void QueuePause(bool paused);
    void QueueScreenSize(Vector2 size);
    void QueueKey(Key key, bool down, bool repeat = false, std::uint8_t modifiers = 0);
    // `position` in screen pixels, y downwards.
    void QueuePointer(int pointerId, PointerPhase phase, Vector2 position);
    void QueueWheel(Vector2 position, Vector2 delta);
    void QueueText(std::string_view utf8);
    void QueueControllerButton(int controllerId, ControllerButton button, bool down);
    // The same, happened at `time` on the virtual clock (a press between two frames).
    void QueueKeyAt(double time, Key key, bool down);
    void QueuePointerAt(double time, int pointerId, PointerPhase phase, Vector2 position);
    void QueueControllerButtonAt(double time, int controllerId, ControllerButton button, bool down);
    void QueueControllerAdded(int controllerId);
    void QueueControllerRemoved(int controllerId);

    int Fps() const { return _fps; }
    std::int64_t FrameIndex() const { return _frame; }
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    // Every SetFullscreen asked, in order.
    const std::vector<bool>& FullscreenRequests() const { return _fullscreenRequests; }

private:
    enum class EventKind {
        Quit, Focus, Pause, ScreenSize, Key, Pointer, Wheel, Text, ControllerButton, ControllerAdded,
        ControllerRemoved
    };
    struct Event {
        EventKind kind;
        bool value = false;
        int id = 0;  // pointer or controller
        Key key = Key::None;
        ControllerButton button = ControllerButton::None;
        PointerPhase phase = PointerPhase::Down;
        bool repeat = false;
        std::uint8_t modifiers = 0;
        Vector2 position{}, delta{};
        double time = kNoEventTime;
        // Text lies in the queue's text buffer.
        std::size_t textBegin = 0, textLength = 0;
    };

    VirtualClock _clock;
    int _fps;
    NullAudioDevice _audioDevice;
    std::int64_t _frame = 0;
    std::vector<Event> _queued;
    std::vector<Event> _delivering;
    std::string _queuedText;
    std::string _deliveringText;
    std::vector<std::string> _openedUrls;
    std::vector<bool> _fullscreenRequests;
};

}  // namespace bopper
