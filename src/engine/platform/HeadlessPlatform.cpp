// HeadlessPlatform: the exact virtual frame clock and the scripted event queue.
#include "engine/platform/HeadlessPlatform.h"

#include "engine/log/Log.h"

#include <string>

namespace bopper {
namespace {

int CheckedFps(int fps) {
    if (fps >= 1) return fps;
    Log::Error("[HeadlessPlatform] | frame rate must be at least 1, got " + std::to_string(fps) + "; using 60");
    return 60;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(int fps) : _fps(CheckedFps(fps)), _audioDevice(_fps) {}

void HeadlessPlatform::BeginFrame(int /*targetFrameRate*/) {
    ++_frame;
    _clock.Set(static_cast<double>(_frame) / static_cast<double>(_fps));
}

void HeadlessPlatform::PollEvents(PlatformEvents& events) {
    // Events queued by the listeners below wait for the next frame.
    _delivering.swap(_queued);
    for (const Event& e : _delivering) {
        switch (e.kind) {
            case EventKind::Quit: events.OnQuitRequested(); break;
            case EventKind::Focus: events.OnFocusChanged(e.value); break;
            case EventKind::Pause: events.OnPauseChanged(e.value); break;
        }
    }
    _delivering.clear();
}

void HeadlessPlatform::OpenURL(std::string_view url) { _openedUrls.emplace_back(url); }

void HeadlessPlatform::QueueQuit() { _queued.push_back({EventKind::Quit, true}); }
void HeadlessPlatform::QueueFocus(bool hasFocus) { _queued.push_back({EventKind::Focus, hasFocus}); }
void HeadlessPlatform::QueuePause(bool paused) { _queued.push_back({EventKind::Pause, paused}); }

}  // namespace bopper
