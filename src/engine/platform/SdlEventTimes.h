// SdlEventTimes: when each SDL input event happened, in seconds on SDL's performance counter (the
// clock the sound card's readings are timed with, SdlAudioDevice::Now), so that a press can be put
// on the song between two frames.
//
// Under X11 the time is the X server's own time of the event: the millisecond of CLOCK_MONOTONIC at
// which the server took it in (Xorg and Xvfb stamp input with that clock). SDL hands the raw X event
// over as a window-system event just before the SDL event it becomes; its time is mapped to the
// counter through both clocks read at each poll. Elsewhere, or when the server's time cannot be
// believed (a server on another machine, whose clock is not ours), the time is SDL's own
// timestamp: the millisecond at which SDL took the event from the system, that is, when the platform
// pumped it (it pumps often while a frame waits for its turn). Either is half a millisecond past the
// millisecond it names, and never later than the poll that delivers it.
//
// BOPPER_INPUT_TIMES=sdl in the environment keeps to SDL's timestamps (a benchmark's comparison).
#pragma once

#include <cstdint>

union SDL_Event;

namespace bopper {

class SdlEventTimes {
public:
    enum class Source { Server, Sdl };

    // Asks SDL for the window-system events where the server's times can be had and `preferred`
    // is Server.
    explicit SdlEventTimes(Source preferred);
    SdlEventTimes(const SdlEventTimes&) = delete;
    SdlEventTimes& operator=(const SdlEventTimes&) = delete;

    // Whether the X server's times are used (they are asked for).
    bool UsesServerTimes() const { return _serverTimes; }

    // Before the poll's events: reads the clocks.
    void BeginPoll();
    // The time of `event`, delivered in this poll. A window-system event holds its server time
    // for the event right after it, which it becomes.
    double Stamp(const SDL_Event& event);

    // The counter's time of a server timestamp `serverMs` (CLOCK_MONOTONIC milliseconds, wrapping
    // at 2^32), given CLOCK_MONOTONIC's and the counter's seconds read together; a negative number
    // when the stamp is more than kMaxServerAge old or from the future (not our clock).
    static double ServerToCounter(std::uint32_t serverMs, double monotonicNow, double counterNow);
    // The counter's time of SDL's timestamp `sdlMs`, given the counter's time of SDL's tick 0.
    static double SdlToCounter(std::uint32_t sdlMs, double counterAtTickZero);
    static constexpr double kMaxServerAge = 5.0;

private:
    bool _serverTimes = false;
    double _counterNow = 0.0;
    double _monotonicNow = 0.0;
    // The counter at SDL's tick 0: the least of counter − ticks seen (ticks are whole milliseconds).
    double _tickZero = 0.0;
    bool _tickZeroKnown = false;
    // The server time of the window-system event just delivered, for the event it becomes.
    double _pending = -1.0;
    int _pendingKind = 0;
};

}  // namespace bopper
