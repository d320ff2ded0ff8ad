// IAudioDevice: where the mixed sound goes, and the clock of how much of it has been heard. The
// null device (headless) counts frames; a device with a sound card reports the samples it has
// played, so the song clock of a match is the sound the player hears.
#pragma once

#include <limits>
#include <string>

namespace bopper {

class AudioMixer;
class Time;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // The output format the mixer renders for this device.
    virtual int Frequency() const = 0;
    virtual int Channels() const = 0;

    // Ticks per second of PlayedTicks; constant for the device's life.
    virtual double TickRate() const = 0;
    // How much output has been heard by the frame whose times are `time`, in ticks; never goes
    // backwards. The audio system asks once per frame and every position that frame is measured
    // from the answer. Sources count the ticks that pass while they play, so a device that reports
    // whole ticks (frames, samples) gives positions without drift. A device with a sound card
    // reports the frames heard (those handed over less its output latency, or a sound server's own
    // playback position), read on a high-resolution clock through a DeviceClock that smooths them.
    virtual double PlayedTicks(const Time& time) = 0;
    // When the last PlayedTicks was measured, in seconds on the clock the platform stamps input
    // events with, so that a press between two frames can be put on the song; NaN when the device
    // cannot tell (presses are then judged at the frame's song time).
    virtual double ReadingTime() const { return std::numeric_limits<double>::quiet_NaN(); }

    // The mixer to pull sound from (nullptr: none). A device with an output thread calls
    // AudioMixer::Mix from that thread; the mixer guards its state for it.
    virtual void Attach(AudioMixer* mixer) = 0;

    // True when the device pulls the mixer numbering its output frames as PlayedTicks counts them
    // (ticks are frames heard): a voice's first mixed frame then says when it is first heard, and
    // a source's position counts from that moment. False (the silent devices): a source counts
    // from the frame it was started in.
    virtual bool CountsMixedFrames() const { return false; }

    // What the device says about its output, for a latency report.
    struct Description {
        std::string output;              // which output, in a few words
        int bufferFrames = 0;            // the buffer asked of it (0: none)
        double measuredRate = 0.0;       // frames per second against the game's clock (0: not measured)
        double latency = 0.0;            // seconds between a frame handed over and its being heard
        double largestCorrection = 0.0;  // seconds: the most the clock slewed to follow the reports
    };
    virtual Description Describe() const { return {.output = "an unnamed output"}; }
};

}  // namespace bopper
