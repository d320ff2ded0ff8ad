// SdlAudioDevice: the sound card through SDL2's audio, float output pulled from the attached mixer
// on SDL's output thread, and the song clock of what has been heard (a DeviceClock fed by every
// callback: frames handed over, the callback's time, the device buffer as latency).
//
// Holds: the SDL audio device (and a reference on SDL's audio subsystem, so it works with or without
// a window), the mixer it pulls from (not owned) and the clock. It plays from the moment it opens;
// silence while no mixer is attached.
#pragma once

#include "engine/audio/DeviceClock.h"
#include "engine/audio/IAudioDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace bopper {

class Settings;

class SdlAudioDevice final : public IAudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        // A request: the device may choose another size, and the one it chose is its latency.
        int bufferFrames = 512;
    };

    // The stored setting of the device buffer, in frames.
    static constexpr const char* kBufferFramesKey = "audio.bufferFrames";
    static constexpr int kDefaultBufferFrames = 512;

    // Opened and playing; nullptr, with an error naming SDL's reason, when no device can be opened
    // (the engine then falls back to its silent device). A frequency outside 8000 to 192000 Hz, a
    // channel count outside 1 to 8 or a buffer that CheckedBufferFrames refuses is a warning, and
    // the default is used.
    static std::unique_ptr<SdlAudioDevice> Open(Options options);
    // "audio.bufferFrames" (default 512). A value that is not a power of two from 64 to 8192 is
    // refused with a warning and 512 is used.
    static int BufferFramesSetting(const Settings& settings);
    // `frames` if it is a power of two from 64 to 8192; otherwise a warning naming `what`, and 512.
    static int CheckedBufferFrames(int frames, const char* what = kBufferFramesKey);

    // Closes the device: once it returns, no callback runs, so an attached mixer may go.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Frequency() const override { return _frequency; }
    int Channels() const override { return _channels; }
    // Frames per second.
    double TickRate() const override { return _frequency; }
    // The clock's estimate of the frames heard now, on the clock the callbacks are timed with (the
    // frame's times come from another clock).
    double PlayedTicks(const Time& time) override;
    // The Now() that PlayedTicks asked its clock with.
    double ReadingTime() const override { return _readingTime; }
    // Takes effect before it returns (SDL's device lock excludes a running callback); nullptr is
    // silence. A mixer of another frequency or channel count is refused with an error: silence too.
    void Attach(AudioMixer* mixer) override;
    // The mixer's frames are numbered as the callbacks hand them over, the count the clock follows.
    bool CountsMixedFrames() const override { return true; }
    // "SDL's <driver> output", the buffer, the clock's fitted rate, the buffer as latency (all SDL
    // knows of) and the clock's largest correction. Game thread.
    Description Describe() const override;

    // The buffer the device chose, in frames: its latency.
    int BufferFrames() const { return _bufferFrames; }
    // Frames handed to the device since it opened (OutputPeak is then of the last of them).
    std::int64_t FramesHanded() const { return _handedShared.load(std::memory_order_acquire); }
    // When the last callback ended (Now): SDL hands its buffer on to its driver right after.
    double LastHandOver() const { return _lastHandOver.load(std::memory_order_acquire); }
    // The largest magnitude in the last buffer handed over, after clipping (a level meter).
    float OutputPeak() const { return _peak.load(std::memory_order_relaxed); }
    // Seconds on the clock that the callbacks and PlayedTicks read.
    static double Now();

private:
    SdlAudioDevice() = default;
    // SDL's callback, on its output thread.
    static void Pull(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t _id = 0;
    int _frequency = 44100;
    int _channels = 2;
    int _bufferFrames = 512;
    double _latency = 0.0;
    double _readingTime = 0.0;  // game thread's
    std::string _driver;
    std::unique_ptr<DeviceClock> _clock;
    // Touched by the output thread under SDL's device lock, and by Attach under it.
    AudioMixer* _mixer = nullptr;
    std::int64_t _handed = 0;
    std::atomic<std::int64_t> _handedShared{0};
    std::atomic<float> _peak{0.0f};
    std::atomic<double> _lastHandOver{0.0};
};

}  // namespace bopper
