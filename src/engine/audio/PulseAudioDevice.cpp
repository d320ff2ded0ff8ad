// PulseAudioDevice: connecting to the server, the playback stream, the write callback that mixes
// into the server's own buffers, and the timing reports that feed the clock.
#include "engine/audio/PulseAudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <thread>

namespace bopper {
namespace {

constexpr double kTimingEvery = 0.01;  // seconds between the clock's timing requests
constexpr double kTimingWindow = 0.003;  // the widest window a timing report is placed in, seconds

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Polls `ready` under the loop's lock until it says yes (1) or no (-1), for at most `timeout` seconds.
template <typename Ready>
int WaitFor(pa_threaded_mainloop* loop, double timeout, Ready ready) {
    const double until = Seconds(CLOCK_MONOTONIC) + timeout;
    while (true) {
        pa_threaded_mainloop_lock(loop);
        const int state = ready();
        pa_threaded_mainloop_unlock(loop);
        if (state != 0) return state;
        if (Seconds(CLOCK_MONOTONIC) > until) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

double PulseAudioDevice::Now() { return Seconds(CLOCK_MONOTONIC); }

std::unique_ptr<PulseAudioDevice> PulseAudioDevice::Open(const Options& options, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::unique_ptr<PulseAudioDevice> {
        if (why) *why = reason;
        return nullptr;
    };
    if (options.frequency < 8000 || options.frequency > 192000 || options.channels < 1 ||
        options.channels > static_cast<int>(PA_CHANNELS_MAX) || options.bufferFrames < 1)
        return fail("the output format is out of range");

    std::unique_ptr<PulseAudioDevice> device(new PulseAudioDevice());
    device->_frequency = options.frequency;
    device->_channels = options.channels;
    device->_frameBytes = sizeof(float) * static_cast<std::size_t>(options.channels);
    device->_clock = std::make_unique<DeviceClock>(options.frequency);
    device->_loop = pa_threaded_mainloop_new();
    if (!device->_loop) return fail("libpulse's main loop cannot be made");
    device->_context = pa_context_new(pa_threaded_mainloop_get_api(device->_loop), "Bopper");
    if (!device->_context) return fail("libpulse's context cannot be made");
    // No autospawn: a player without a running server gets SDL's output, not a server started for them.
    if (pa_context_connect(device->_context, options.server.empty() ? nullptr : options.server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail(std::string("no sound server answers (") + pa_strerror(pa_context_errno(device->_context)) + ")");
    if (pa_threaded_mainloop_start(device->_loop) < 0) return fail("libpulse's main loop does not start");

    pa_context* context = device->_context;
    const int connected = WaitFor(device->_loop, options.timeout, [context] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    });
    if (connected != 1) {
        pa_threaded_mainloop_lock(device->_loop);
        const std::string error = pa_strerror(pa_context_errno(context));
        pa_threaded_mainloop_unlock(device->_loop);
        return fail(connected == 0 ? "the sound server did not answer in time" : "no sound server answers (" + error + ")");
    }

    pa_threaded_mainloop_lock(device->_loop);
    const char* serverName = pa_context_get_server(context);
    device->_serverName = serverName ? serverName : "default";
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = static_cast<std::uint32_t>(options.frequency);
    format.channels = static_cast<std::uint8_t>(options.channels);
    pa_channel_map map{};
    pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    device->_stream = pa_stream_new_with_proplist(context, "Bopper", &format, &map, properties);
    pa_proplist_free(properties);
    if (!device->_stream) {
        const std::string error = pa_strerror(pa_context_errno(context));
        pa_threaded_mainloop_unlock(device->_loop);
        return fail("the server refuses a playback stream (" + error + ")");
    }
    pa_stream_set_write_callback(device->_stream, &PulseAudioDevice::OnWritable, device.get());
    pa_stream_set_underflow_callback(device->_stream, &PulseAudioDevice::OnUnderflow, device.get());
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // Asked for with a third more: fitting its sink's latency to the stream, the server (PulseAudio 16
    // here) grants three quarters of the asked length as the stream's target buffer, so the buffer
    // setting is what the stream gets (asked exactly, 256 frames ran dry again and again).
    attributes.tlength =
        static_cast<std::uint32_t>(static_cast<std::size_t>(options.bufferFrames) * 4 / 3 * device->_frameBytes);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // The target buffer is the whole latency (the server sets its sink's to fit), as with SDL's output.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(device->_stream, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        const std::string error = pa_strerror(pa_context_errno(context));
        pa_threaded_mainloop_unlock(device->_loop);
        return fail("the playback stream does not connect (" + error + ")");
    }
    pa_threaded_mainloop_unlock(device->_loop);

    pa_stream* stream = device->_stream;
    const int started = WaitFor(device->_loop, options.timeout, [stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(state) ? 0 : -1;
    });
    if (started != 1) return fail("the playback stream did not start");

    pa_threaded_mainloop_lock(device->_loop);
    device->_sinkInput = pa_stream_get_index(stream);
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
    device->_bufferFrames = granted ? static_cast<int>(granted->tlength / device->_frameBytes) : options.bufferFrames;
    pa_threaded_mainloop_unlock(device->_loop);

    Log::Info("[PulseAudioDevice] | sound on the sound server " + device->_serverName + ": " +
              std::to_string(options.frequency) + " Hz, " + std::to_string(options.channels) + " channels, " +
              std::to_string(device->_bufferFrames) + " frames of target buffer (asked " +
              std::to_string(options.bufferFrames) + "); the song clock follows the server's playback position");
    return device;
}

PulseAudioDevice::~PulseAudioDevice() { Close(); }

void PulseAudioDevice::Close() {
    if (!_loop) return;
    pa_threaded_mainloop_lock(_loop);
    if (_stream) {
        pa_stream_set_write_callback(_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(_stream, nullptr, nullptr);
        pa_stream_disconnect(_stream);
        pa_stream_unref(_stream);
        _stream = nullptr;
    }
    if (_context) {
        pa_context_disconnect(_context);
        pa_context_unref(_context);
        _context = nullptr;
    }
    pa_threaded_mainloop_unlock(_loop);
    // Stopping joins the loop's thread: no callback runs after this.
    pa_threaded_mainloop_stop(_loop);
    pa_threaded_mainloop_free(_loop);
    _loop = nullptr;
}

double PulseAudioDevice::PlayedTicks(const Time& /*time*/) {
    const double now = Now();
    // The same moment on the clock input events are stamped with, so a press maps onto the song.
    _readingTime = SdlAudioDevice::Now();
    return _clock->Heard(now);
}

void PulseAudioDevice::Attach(AudioMixer* mixer) {
    mixer = AudioMixer::CheckedFor(mixer, _frequency, _channels, "PulseAudioDevice");
    pa_threaded_mainloop_lock(_loop);
    _mixer = mixer;
    pa_threaded_mainloop_unlock(_loop);
}

IAudioDevice::Description PulseAudioDevice::Describe() const {
    return {.output = "the sound server's own stream (libpulse, server " + _serverName + ")",
            .bufferFrames = _bufferFrames,
            .measuredRate = _clock->MeasuredRate(),
            .latency = _clock->ReportedLatency(),
            .largestCorrection = _clock->LargestCorrection()};
}

void PulseAudioDevice::OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
    auto& device = *static_cast<PulseAudioDevice*>(self);
    if (!device._priorityAsked) {
        // The loop's thread feeds the server on time even on a busy machine, where the system lets
        // a user have a real-time thread (as SDL asks for its output thread); otherwise it stays as it is.
        device._priorityAsked = true;
        sched_param priority{};
        priority.sched_priority = std::min(10, sched_get_priority_max(SCHED_RR));
        pthread_setschedparam(pthread_self(), SCHED_RR, &priority);
    }
    float peak = 0.0f;
    while (bytes >= device._frameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        // The server's own memory: the mix goes straight into it, nothing is allocated here.
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) break;
        size -= size % device._frameBytes;
        if (size == 0) {
            pa_stream_cancel_write(stream);
            break;
        }
        const std::span<float> out(static_cast<float*>(data), size / sizeof(float));
        if (device._mixer) peak = std::max(peak, device._mixer->MixClipped(out, device._handed));
        else std::fill(out.begin(), out.end(), 0.0f);
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
        device._handed += static_cast<std::int64_t>(size / device._frameBytes);
        bytes -= size;
    }
    device._peak.store(peak, std::memory_order_relaxed);
    device._handedShared.store(device._handed, std::memory_order_release);
    device._lastHandOver.store(Now(), std::memory_order_release);
    device._clock->Handed(device._handed);
    device.RequestTiming();
}

void PulseAudioDevice::RequestTiming() {
    // One request at a time and at most one each kTimingEvery, each answered with the server's
    // position just after a write: enough for the clock's fit, and little work for the server.
    const double now = Now();
    if (_timingAsked || now - _timingAskedAt < kTimingEvery) return;
    if (pa_operation* asked = pa_stream_update_timing_info(_stream, &PulseAudioDevice::OnTiming, this)) {
        _timingAsked = true;
        _timingAskedAt = now;
        pa_operation_unref(asked);
    }
}

void PulseAudioDevice::OnTiming(pa_stream* stream, int success, void* self) {
    auto& device = *static_cast<PulseAudioDevice*>(self);
    device._timingAsked = false;
    const pa_timing_info* info = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (!info || info->read_index_corrupt || !info->playing || info->read_index < 0) return;
    // The server took the position between our request and its reply, and stamped it (on the wall
    // clock) a little after taking it; on a busy machine that little can be milliseconds, always
    // late. So the position is placed in the middle of the window it must lie in: from the request
    // to the earlier of the server's stamp and the reply's arrival, and a window too wide to place
    // it within a millisecond or two is not used.
    const double received = Now();
    const double wall = Seconds(CLOCK_REALTIME);
    const double stamp = static_cast<double>(info->timestamp.tv_sec) + static_cast<double>(info->timestamp.tv_usec) * 1e-6;
    const double stamped = received - (wall - stamp);
    const double from = device._timingAskedAt;
    const double until = stamped > from && stamped < received ? stamped : received;
    if (until - from > kTimingWindow) return;
    const double at = 0.5 * (from + until);
    const double read = static_cast<double>(info->read_index / static_cast<std::int64_t>(device._frameBytes));
    const double sink = static_cast<double>(info->sink_usec) * 1e-6 * device._frequency;
    device._clock->ReportPosition(std::max(0.0, read - sink), at, device._handed);
    std::lock_guard lock(device._rawMutex);
    device._raw = {at, read - sink};
}

PulseAudioDevice::RawReport PulseAudioDevice::LastRawReport() const {
    std::lock_guard lock(_rawMutex);
    return _raw;
}

void PulseAudioDevice::OnUnderflow(pa_stream* /*stream*/, void* self) {
    static_cast<PulseAudioDevice*>(self)->_underruns.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bopper
