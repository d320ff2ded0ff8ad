// SdlEventTimes: X server times and SDL's timestamps put on SDL's performance counter.
#include "engine/platform/SdlEventTimes.h"

#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include <SDL.h>
// Last: under X11 it brings Xlib's macros (None, KeyPress...).
#include <SDL_syswm.h>

namespace bopper {
namespace {

// What a window-system event becomes, so its time goes to that event only.
enum Kind { kNone, kKeyDown, kKeyUp, kButtonDown, kButtonUp, kMotion };

double MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int KindOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: return kKeyDown;
        case SDL_KEYUP: return kKeyUp;
        case SDL_MOUSEBUTTONDOWN: return kButtonDown;
        case SDL_MOUSEBUTTONUP: return kButtonUp;
        case SDL_MOUSEMOTION: return kMotion;
        default: return kNone;
    }
}

}  // namespace

SdlEventTimes::SdlEventTimes(Source preferred) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (preferred == Source::Server && driver && std::strcmp(driver, "x11") == 0) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        _serverTimes = true;
    }
#else
    (void)preferred;
#endif
    Log::Info(std::string("[Platform] | input events timed by ") +
              (_serverTimes ? "the X server's clock" : "SDL's timestamps"));
}

double SdlEventTimes::ServerToCounter(std::uint32_t serverMs, double monotonicNow, double counterNow) {
    // The server's milliseconds wrap at 2^32 (49.7 days): the age is taken modulo that.
    const double nowMs = std::floor(monotonicNow * 1000.0);
    const auto nowWrapped = static_cast<std::uint32_t>(static_cast<std::uint64_t>(nowMs) & 0xFFFFFFFFu);
    const auto ageMs = static_cast<std::int32_t>(nowWrapped - serverMs);
    if (ageMs < -1 || ageMs > static_cast<std::int32_t>(kMaxServerAge * 1000.0)) return -1.0;
    // The middle of the millisecond it names.
    const double happened = (nowMs - static_cast<double>(ageMs) + 0.5) / 1000.0;
    return counterNow - std::max(0.0, monotonicNow - happened);
}

double SdlEventTimes::SdlToCounter(std::uint32_t sdlMs, double counterAtTickZero) {
    return counterAtTickZero + (static_cast<double>(sdlMs) + 0.5) / 1000.0;
}

void SdlEventTimes::BeginPoll() {
    const double before = SdlAudioDevice::Now();
    _monotonicNow = MonotonicNow();
    const double after = SdlAudioDevice::Now();
    _counterNow = (before + after) * 0.5;
    // SDL's ticks are its counter in whole milliseconds since it started.
    const double tickZero = after - static_cast<double>(SDL_GetTicks64()) / 1000.0;
    if (!_tickZeroKnown || tickZero < _tickZero) _tickZero = tickZero;
    _tickZeroKnown = true;
    _pending = -1.0;
}

double SdlEventTimes::Stamp(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
    if (event.type == SDL_SYSWMEVENT) {
        _pending = -1.0;
        const SDL_SysWMmsg* msg = event.syswm.msg;
        if (!_serverTimes || !msg || msg->subsystem != SDL_SYSWM_X11) return _counterNow;
        const XEvent& x = msg->msg.x11.event;
        unsigned long serverTime = 0;  // Xlib's Time
        switch (x.type) {
            case KeyPress: _pendingKind = kKeyDown; serverTime = x.xkey.time; break;
            case KeyRelease: _pendingKind = kKeyUp; serverTime = x.xkey.time; break;
            case ButtonPress: _pendingKind = kButtonDown; serverTime = x.xbutton.time; break;
            case ButtonRelease: _pendingKind = kButtonUp; serverTime = x.xbutton.time; break;
            case MotionNotify: _pendingKind = kMotion; serverTime = x.xmotion.time; break;
            default: return _counterNow;
        }
        _pending = ServerToCounter(static_cast<std::uint32_t>(serverTime), _monotonicNow, _counterNow);
        return _counterNow;
    }
#endif
    const int kind = KindOf(event);
    const double server = kind != kNone && kind == _pendingKind ? _pending : -1.0;
    _pending = -1.0;
    if (server >= 0.0) return std::min(server, _counterNow);
    if (event.common.timestamp == 0 || !_tickZeroKnown) return _counterNow;
    return std::min(SdlToCounter(event.common.timestamp, _tickZero), _counterNow);
}

}  // namespace bopper
