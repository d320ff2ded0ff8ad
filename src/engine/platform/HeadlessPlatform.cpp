// HeadlessPlatform: the exact virtual frame clock and the scripted event queue.
#include "engine/platform/HeadlessPlatform.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace bopper {
namespace {

// Lets a caller script a run frame by frame: the Queue methods collect events, BeginFrame moves
// the virtual clock on by one frame, and PollEvents delivers what was collected. Events and their
// text sit in two pairs of buffers, one being filled and one being delivered, which PollEvents
// swaps together. Whatever a listener queues during delivery therefore lands in the other pair and
// waits for the next poll.
int CheckedFps(int fps) {
    if (fps >= 1) return fps;
    Log::Error("[HeadlessPlatform] | frame rate must be at least 1, got " + std::to_string(fps) + "; using 60");
    return 60;
}

}  // namespace

// _fps is declared before _audioDevice and so initialised first; the device gets the checked rate,
// the same one the clock uses.
HeadlessPlatform::HeadlessPlatform(int fps) : _fps(CheckedFps(fps)), _audioDevice(_fps) {}

void HeadlessPlatform::BeginFrame(int /*targetFrameRate*/) {
    // Counted up before the clock is set, so the first frame reads 1 / fps, not 0. At 60 fps frame
    // 90 reads 1.5 seconds. The target rate asked for has no effect.
    ++_frame;
    _clock.Set(static_cast<double>(_frame) / static_cast<double>(_fps));
}

void HeadlessPlatform::PollEvents(PlatformEvents& events) {
    // Events queued by the listeners below wait for the next frame.
    _delivering.swap(_queued);
    _deliveringText.swap(_queuedText);
    const double now = _clock.Now();
    for (const Event& e : _delivering) {
        const double time = HasEventTime(e.time) ? std::min(e.time, now) : now;
        switch (e.kind) {
            case EventKind::Quit: events.OnQuitRequested(); break;
            case EventKind::Focus: events.OnFocusChanged(e.value); break;
            case EventKind::Pause: events.OnPauseChanged(e.value); break;
            case EventKind::ScreenSize: events.OnScreenResized(e.position); break;
            case EventKind::Key: events.OnKey({e.key, e.value, e.repeat, e.modifiers, time}); break;
            case EventKind::Pointer: events.OnPointer({e.id, e.phase, e.position, time}); break;
            case EventKind::Wheel: events.OnWheel({e.position, e.delta}); break;
            case EventKind::Text:
                events.OnTextInput(std::string_view(_deliveringText).substr(e.textBegin, e.textLength));
                break;
            case EventKind::ControllerButton: events.OnControllerButton({e.id, e.button, e.value, time}); break;
            case EventKind::ControllerAdded: events.OnControllerAdded(e.id); break;
            case EventKind::ControllerRemoved: events.OnControllerRemoved(e.id); break;
        }
    }
    _delivering.clear();
    _deliveringText.clear();
}

void HeadlessPlatform::OpenURL(std::string_view url) { _openedUrls.emplace_back(url); }

void HeadlessPlatform::QueueQuit() { _queued.push_back({EventKind::Quit, true}); }
void HeadlessPlatform::QueueFocus(bool hasFocus) { _queued.push_back({EventKind::Focus, hasFocus}); }
void HeadlessPlatform::QueuePause(bool paused) { _queued.push_back({EventKind::Pause, paused}); }

void HeadlessPlatform::QueueScreenSize(Vector2 size) {
    Event e{EventKind::ScreenSize};
    e.position = size;
    _queued.push_back(e);
}

void HeadlessPlatform::QueueKey(Key key, bool down, bool repeat, std::uint8_t modifiers) {
    Event e{EventKind::Key, down};
    e.key = key;
    e.repeat = repeat;
    e.modifiers = modifiers;
    _queued.push_back(e);
}

void HeadlessPlatform::QueuePointer(int pointerId, PointerPhase phase, Vector2 position) {
    Event e{EventKind::Pointer};
    e.id = pointerId;
    e.phase = phase;
    e.position = position;
    _queued.push_back(e);
}

void HeadlessPlatform::QueueWheel(Vector2 position, Vector2 delta) {
    Event e{EventKind::Wheel};
    e.position = position;
    e.delta = delta;
    _queued.push_back(e);
}

void HeadlessPlatform::QueueText(std::string_view utf8) {
    Event e{EventKind::Text};
    // An offset instead of a view, since appending may move the buffer. Queuing "ab" and then
    // "cde" gives begin 0, length 2 and begin 2, length 3.
    e.textBegin = _queuedText.size();
    e.textLength = utf8.size();
    _queuedText.append(utf8);
    _queued.push_back(e);
}

void HeadlessPlatform::QueueControllerButton(int controllerId, ControllerButton button, bool down) {
    Event e{EventKind::ControllerButton, down};
    e.id = controllerId;
    e.button = button;
    _queued.push_back(e);
}

void HeadlessPlatform::QueueKeyAt(double time, Key key, bool down) {
    QueueKey(key, down);
    _queued.back().time = time;
}

void HeadlessPlatform::QueuePointerAt(double time, int pointerId, PointerPhase phase, Vector2 position) {
    QueuePointer(pointerId, phase, position);
    _queued.back().time = time;
}

void HeadlessPlatform::QueueControllerButtonAt(double time, int controllerId, ControllerButton button, bool down) {
    QueueControllerButton(controllerId, button, down);
    _queued.back().time = time;
}

void HeadlessPlatform::QueueControllerAdded(int controllerId) {
    Event e{EventKind::ControllerAdded};
    e.id = controllerId;
    _queued.push_back(e);
}

void HeadlessPlatform::QueueControllerRemoved(int controllerId) {
    Event e{EventKind::ControllerRemoved};
    e.id = controllerId;
    _queued.push_back(e);
}

}  // namespace bopper
