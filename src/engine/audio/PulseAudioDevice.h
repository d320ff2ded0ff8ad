// PulseAudioDevice: the sound through a PulseAudio (or PipeWire's pulse) server, on libpulse's
// threaded main loop: one playback stream of float frames pulled from the attached mixer on the
// loop's thread whenever the server asks for more, and the song clock from the server's own
// playback position (its read index less the sink's latency, at the server's timestamp), so the
// latency below the game (the server's queue, the sink, a Bluetooth link) is counted.
//
// Holds: the main loop, the context, the stream, the mixer it pulls from (not owned) and the clock
// (a DeviceClock fed by the server's timing reports, asked for after a write every 10 ms or so). The
// stream's target buffer ("tlength") is the buffer setting; the server adjusts its own latency to it.
#pragma once

#include "engine/audio/DeviceClock.h"
#include "engine/audio/IAudioDevice.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace bopper {

class PulseAudioDevice final : public IAudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        // The stream's target buffer in frames.
        int bufferFrames = 512;
        // The server's address; empty: libpulse's default (PULSE_SERVER, the user's server).
        std::string server;
        // How long to wait for the server to answer and the stream to start, in seconds.
        double timeout = 3.0;
    };

    // Connected and playing; nullptr, with `why` filled in, when no server answers or the stream
    // cannot be made (the caller then uses another output). Never starts a server.
    static std::unique_ptr<PulseAudioDevice> Open(const Options& options, std::string* why = nullptr);
    // Disconnects: once it returns, no callback runs, so an attached mixer may go.
    ~PulseAudioDevice() override;
    PulseAudioDevice(const PulseAudioDevice&) = delete;
    PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

    int Frequency() const override { return _frequency; }
    int Channels() const override { return _channels; }
    double TickRate() const override { return _frequency; }
    // The clock's reading of the frames heard now, on the monotonic clock (Now).
    double PlayedTicks(const Time& time) override;
    // When the last PlayedTicks was read, on the clock input events are stamped with
    // (SdlAudioDevice::Now, SDL's counter).
    double ReadingTime() const override { return _readingTime; }
    // Takes effect before it returns (under the main loop's lock); nullptr is silence. A mixer of
    // another format is refused with an error: silence too.
    void Attach(AudioMixer* mixer) override;
    bool CountsMixedFrames() const override { return true; }
    // "the <server> server's stream", the buffer, the fitted rate, the server's latency and the
    // clock's largest correction. Game thread.
    Description Describe() const override;

    // The stream's target buffer as the server granted it, in frames.
    int BufferFrames() const { return _bufferFrames; }
    // Frames written to the server since the stream started, and when the last write ended (Now).
    std::int64_t FramesHanded() const { return _handedShared.load(std::memory_order_acquire); }
    double LastHandOver() const { return _lastHandOver.load(std::memory_order_acquire); }
    // The server's index of the stream ("sink input"), for introspection.
    std::uint32_t SinkInput() const { return _sinkInput; }
    // Times the stream ran dry since it started.
    int Underruns() const { return _underruns.load(std::memory_order_relaxed); }
    // The largest magnitude in the last piece written, after clipping (a level meter).
    float OutputPeak() const { return _peak.load(std::memory_order_relaxed); }
    // The server's last timing report as it came, for a benchmark's reference: the stream's
    // playback position (read index less the sink's latency) in frames, at `time` (Now).
    struct RawReport {
        double time = 0.0;
        double position = 0.0;
    };
    RawReport LastRawReport() const;
    // Seconds on the monotonic clock, the clock of the server's timestamps once converted.
    static double Now();

private:
    PulseAudioDevice() = default;
    void Close();
    // The main loop's thread.
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnTiming(pa_stream* stream, int success, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    void RequestTiming();

    pa_threaded_mainloop* _loop = nullptr;
    pa_context* _context = nullptr;
    pa_stream* _stream = nullptr;
    std::string _serverName;
    int _frequency = 44100;
    int _channels = 2;
    int _bufferFrames = 512;
    std::size_t _frameBytes = 8;
    std::uint32_t _sinkInput = 0;
    double _readingTime = 0.0;  // game thread's
    std::unique_ptr<DeviceClock> _clock;
    // Touched by the loop's thread under its lock, and by Attach under it.
    AudioMixer* _mixer = nullptr;
    std::int64_t _handed = 0;
    bool _timingAsked = false;
    double _timingAskedAt = 0.0;
    bool _priorityAsked = false;
    std::atomic<std::int64_t> _handedShared{0};
    std::atomic<double> _lastHandOver{0.0};
    std::atomic<int> _underruns{0};
    std::atomic<float> _peak{0.0f};
    mutable std::mutex _rawMutex;  // the benchmark's copy of the last report; the game never takes it
    RawReport _raw;
};

}  // namespace bopper
