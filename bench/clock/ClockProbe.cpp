// bopper_clock_probe: plays a click track through the game's own audio path (AudioSystem and an
// AudioSource on a real output: SDL's or the sound server's own stream) and compares, every frame,
// the song time with the sound server's own report of where the stream's playback is, read
// independently through a second connection (the sink input's latency, by introspection). Prints
// one row of the clock benchmark's table. Run by bench/clock/run.sh against its private server.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PulseAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bopper {
namespace {

constexpr int kRate = 44100;

// The output under test, with what the reference needs of it: its clock, its frames handed over
// and when they last were, and the server's index of its stream (0: the only one there is).
struct Output {
    std::unique_ptr<IAudioDevice> device;
    std::function<double()> now;
    std::function<std::int64_t()> handed;
    std::function<double()> lastHandOver;
    std::function<std::uint32_t()> sinkInput;
};

// The headless platform's frame loop with the real output as its sound.
class ProbePlatform final : public IPlatform {
public:
    explicit ProbePlatform(IAudioDevice& device) : _device(device) {}
    const IClock& Clock() const override { return _inner.Clock(); }
    void BeginFrame(int rate) override { _inner.BeginFrame(rate); }
    void PollEvents(PlatformEvents& events) override { _inner.PollEvents(events); }
    void Present() override {}
    void OpenURL(std::string_view) override {}
    IAudioDevice* AudioDevice() override { return &_device; }

private:
    IAudioDevice& _device;
    HeadlessPlatform _inner{60};
};

// The first reader of the frame's audio clock: the song time, and when (on the output's clock) it was read.
class SongReader : public Component {
public:
    AudioSource* music = nullptr;
    std::function<double()> now;
    std::function<void(double&, double&)> raw;  // the stream's raw timing report, where there is one
    std::vector<double> times, songTimes, rawTimes, rawPositions;

protected:
    void Update() override {
        if (!music || !music->isPlaying()) return;
        const double before = now();
        const double song = music->PlaybackPosition();
        const double after = now();
        times.push_back(0.5 * (before + after));
        songTimes.push_back(song);
        if (raw) {
            double t = 0.0, p = 0.0;
            raw(t, p);
            rawTimes.push_back(t);
            rawPositions.push_back(p);
        }
    }
};

// The server's own report, read through a connection of the probe's own: where the stream's
// playback is (frames handed over less the sink input's latency), at a time on the output's clock.
class ServerReference {
public:
    struct Sample {
        double time;
        double position;
    };

    ServerReference(const std::string& server, Output& output) : _output(output) {
        _loop = pa_threaded_mainloop_new();
        _context = pa_context_new(pa_threaded_mainloop_get_api(_loop), "bopper-clock-probe");
        pa_context_set_state_callback(_context, [](pa_context*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        }, _loop);
        pa_context_connect(_context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_threaded_mainloop_start(_loop);
        pa_threaded_mainloop_lock(_loop);
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(_context)) && pa_context_get_state(_context) != PA_CONTEXT_READY)
            pa_threaded_mainloop_wait(_loop);
        _ready = pa_context_get_state(_context) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(_loop);
    }
    ~ServerReference() {
        Stop();
        pa_threaded_mainloop_lock(_loop);
        pa_context_disconnect(_context);
        pa_context_unref(_context);
        pa_threaded_mainloop_unlock(_loop);
        pa_threaded_mainloop_stop(_loop);
        pa_threaded_mainloop_free(_loop);
    }
    bool Ready() const { return _ready; }

    void Start() {
        _running = true;
        _thread = std::thread([this] { Run(); });
    }
    void Stop() {
        _running = false;
        if (_thread.joinable()) _thread.join();
    }
    std::vector<Sample> Samples() {
        std::lock_guard lock(_mutex);
        return _samples;
    }
    int Refused() const { return _refused; }

private:
    struct Query {
        pa_threaded_mainloop* loop;
        bool done = false;
        bool found = false;
        pa_usec_t latency = 0;
        std::uint32_t index = PA_INVALID_INDEX;
    };

    void Run() {
        while (_running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const double sent = _output.now();
            const std::int64_t before = _output.handed();
            // A hand-over in flight to the server would be counted here and not yet there.
            if (before == 0 || sent - _output.lastHandOver() < 0.001) continue;
            Query query{_loop};
            pa_threaded_mainloop_lock(_loop);
            const std::uint32_t index = _output.sinkInput();
            auto callback = [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
                auto& q = *static_cast<Query*>(data);
                if (eol) {
                    q.done = true;
                    pa_threaded_mainloop_signal(q.loop, 0);
                    return;
                }
                if (info && !q.found) {
                    q.found = true;
                    q.index = info->index;
                    q.latency = info->buffer_usec + info->sink_usec;
                }
            };
            pa_operation* op = index ? pa_context_get_sink_input_info(_context, index, callback, &query)
                                     : pa_context_get_sink_input_info_list(_context, callback, &query);
            while (op && !query.done && pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(_loop);
            if (op) pa_operation_unref(op);
            pa_threaded_mainloop_unlock(_loop);
            const double received = _output.now();
            const std::int64_t after = _output.handed();
            if (!query.found || after != before || received - sent > 0.002) {
                ++_refused;
                continue;
            }
            const double position = static_cast<double>(after) - static_cast<double>(query.latency) * 1e-6 * kRate;
            std::lock_guard lock(_mutex);
            _samples.push_back({0.5 * (sent + received), position});
        }
    }

    Output& _output;
    pa_threaded_mainloop* _loop = nullptr;
    pa_context* _context = nullptr;
    bool _ready = false;
    std::atomic<bool> _running{false};
    std::thread _thread;
    std::mutex _mutex;
    std::vector<Sample> _samples;
    std::atomic<int> _refused{0};
};

// A click (a short 1 kHz burst) every half second, for `seconds`.
std::shared_ptr<AudioClip> ClickTrack(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * 2, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t inBeat = f % (kRate / 2);
        if (inBeat < kRate / 200) {
            const float s = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(inBeat) / kRate));
            samples[2 * f] = samples[2 * f + 1] = s;
        }
    }
    return std::make_shared<AudioClip>("clicks", kRate, 2, std::move(samples));
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}
double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

// The least-squares line through (t, y): its slope, and the means it passes through.
double Slope(const std::vector<double>& t, const std::vector<double>& y, double* meanT = nullptr, double* meanY = nullptr) {
    double mt = 0, my = 0;
    for (std::size_t i = 0; i < t.size(); ++i) mt += t[i], my += y[i];
    mt /= static_cast<double>(t.size());
    my /= static_cast<double>(t.size());
    double stt = 0, sty = 0;
    for (std::size_t i = 0; i < t.size(); ++i) stt += (t[i] - mt) * (t[i] - mt), sty += (t[i] - mt) * (y[i] - my);
    if (meanT) *meanT = mt;
    if (meanY) *meanY = my;
    return stt > 0 ? sty / stt : 0.0;
}

// The readings' distances from their least-squares line, in ms.
std::vector<double> OffLine(const std::vector<double>& t, const std::vector<double>& y) {
    std::vector<double> off;
    if (t.size() < 3) return off;
    double mt = 0, my = 0;
    const double slope = Slope(t, y, &mt, &my);
    for (std::size_t i = 0; i < t.size(); ++i) off.push_back(std::abs(y[i] - (my + slope * (t[i] - mt))) * 1000.0);
    return off;
}

int Usage() {
    std::fprintf(stderr, "usage: bopper_clock_probe --output sdl|pulse --buffer FRAMES --seconds S [--server ADDRESS] [--label TEXT] [--header]\n");
    return 2;
}

}  // namespace

int ProbeMain(int argc, char** argv) {
    std::string outputName, server, label;
    int buffer = 512;
    double seconds = 60.0;
    bool header = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--output") outputName = value();
        else if (arg == "--buffer") buffer = std::atoi(value().c_str());
        else if (arg == "--seconds") seconds = std::atof(value().c_str());
        else if (arg == "--server") server = value();
        else if (arg == "--label") label = value();
        else if (arg == "--header") header = true;
        else return Usage();
    }
    if (header) {
        std::printf("| output | buffer (granted) | load | song − server, median | first 5 s median | 1 s medians p99 / max |"
                    " straight line p99 / max | first 5 s max | backward steps | drift | underruns | samples |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
        return 0;
    }
    if ((outputName != "sdl" && outputName != "pulse") || buffer < 64 || !(seconds >= 10.0)) return Usage();
    Log::SetEnabled(false);

    Output output;
    std::string why = "no reason given";
    if (outputName == "sdl") {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        if (!server.empty()) setenv("PULSE_SERVER", server.c_str(), 1);
        SdlAudioDevice::Options options;
        options.bufferFrames = buffer;
        auto sdl = SdlAudioDevice::Open(options);
        if (sdl) {
            SdlAudioDevice* d = sdl.get();
            output.now = [] { return SdlAudioDevice::Now(); };
            output.handed = [d] { return d->FramesHanded(); };
            output.lastHandOver = [d] { return d->LastHandOver(); };
            output.sinkInput = [] { return 0u; };
            output.device = std::move(sdl);
        }
    } else {
        PulseAudioDevice::Options options;
        options.bufferFrames = buffer;
        options.server = server;
        auto pulse = PulseAudioDevice::Open(options, &why);
        if (pulse) {
            PulseAudioDevice* d = pulse.get();
            output.now = [] { return PulseAudioDevice::Now(); };
            output.handed = [d] { return d->FramesHanded(); };
            output.lastHandOver = [d] { return d->LastHandOver(); };
            output.sinkInput = [d] { return d->SinkInput(); };
            output.device = std::move(pulse);
        }
    }
    if (!output.device) {
        std::fprintf(stderr, "bopper_clock_probe: the %s output does not open (%s)\n", outputName.c_str(), why.c_str());
        return 1;
    }
    ServerReference reference(server, output);
    if (!reference.Ready()) {
        std::fprintf(stderr, "bopper_clock_probe: no second connection to the server for the reference\n");
        return 1;
    }

    ProbePlatform platform(*output.device);
    Engine engine(platform);
    auto& musicObject = engine.GetSceneManager().CreateObject("music");
    auto& music = musicObject.AddComponent<AudioSource>();
    music.clip = ClickTrack(seconds + 5.0);
    music.bus = AudioBus::Music;
    auto& reader = engine.GetSceneManager().CreateObject("reader").AddComponent<SongReader>();
    reader.music = &music;
    reader.now = output.now;
    if (auto* pulse = dynamic_cast<PulseAudioDevice*>(output.device.get()))
        reader.raw = [pulse](double& t, double& p) {
            const PulseAudioDevice::RawReport r = pulse->LastRawReport();
            t = r.time;
            p = r.position;
        };
    reader.times.reserve(static_cast<std::size_t>(seconds * 70));
    reader.songTimes.reserve(static_cast<std::size_t>(seconds * 70));
    reference.Start();

    // Real time at 60 frames a second, as a window with vsync paces the game. A server takes a
    // moment to start a new stream; the song starts once the output has played half a second, as
    // the game's first song comes long after its output opened.
    const auto period = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    const auto giveUp = next + std::chrono::seconds(10);
    std::chrono::steady_clock::time_point started{};
    bool playing = false;
    while (!playing || std::chrono::steady_clock::now() - started < std::chrono::duration<double>(seconds)) {
        std::this_thread::sleep_until(next);
        next += period;
        if (std::chrono::steady_clock::now() > next) next = std::chrono::steady_clock::now();
        if (!playing && engine.GetAudio().Now() > 0.5 * kRate) {
            music.Play();
            playing = true;
            started = std::chrono::steady_clock::now();
        }
        if (!playing && std::chrono::steady_clock::now() > giveUp) {
            std::fprintf(stderr, "bopper_clock_probe: the %s output did not start playing\n", outputName.c_str());
            return 1;
        }
        engine.StepFrame();
    }
    reference.Stop();
    AudioMixer::Sounded sounded[1];
    engine.GetAudio().Mixer().CopySounded(sounded);
    const std::vector<ServerReference::Sample> samples = reference.Samples();
    const IAudioDevice::Description description = output.device->Describe();
    int underruns = 0;
    if (auto* pulse = dynamic_cast<PulseAudioDevice*>(output.device.get())) underruns = pulse->Underruns();

    // The song's frame 0 went out as output frame `first`; the server's position at each reading,
    // from the nearest sample of the server's report.
    const double first = static_cast<double>(sounded[0].frame);

    std::vector<double> offsets, offTimes, firstOffsets, lineT, lineY;
    int backwards = 0;
    std::size_t k = 0;
    const std::vector<double>& times = reader.times;
    const std::vector<double>& songs = reader.songTimes;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0 && songs[i] < songs[i - 1]) ++backwards;
        const double t = times[i];
        const double song = songs[i];
        const double sinceStart = t - times[0];
        if (sinceStart >= 5.0) lineT.push_back(t), lineY.push_back(song);
        if (sounded[0].frame < 0 || samples.empty()) continue;
        while (k + 1 < samples.size() && std::abs(samples[k + 1].time - t) <= std::abs(samples[k].time - t)) ++k;
        if (std::abs(samples[k].time - t) > 0.05) continue;
        const double server = (samples[k].position + (t - samples[k].time) * kRate - first) / kRate;
        if (server < 0.0) continue;  // the song not yet heard
        const double offset = (song - server) * 1000.0;
        if (sinceStart < 5.0) firstOffsets.push_back(offset);
        else offsets.push_back(offset), offTimes.push_back(t);
    }
    // The stream's raw timing reports as a second reference, where there are some.
    std::vector<double> rawOffsets;
    for (std::size_t i = 0; i < reader.rawTimes.size() && sounded[0].frame >= 0; ++i) {
        if (times[i] - times[0] < 5.0 || reader.rawTimes[i] <= 0.0) continue;
        const double server = (reader.rawPositions[i] + (times[i] - reader.rawTimes[i]) * kRate - first) / kRate;
        rawOffsets.push_back((songs[i] - server) * 1000.0);
    }
    if (!rawOffsets.empty()) std::fprintf(stderr, "against the stream's raw timing reports: median %+.2f ms\n", Median(rawOffsets));
    // One-second medians of the offset, after the first 5 s.
    std::vector<double> secondMedians;
    for (std::size_t i = 0; i < offsets.size();) {
        std::vector<double> second;
        const double from = offTimes[i];
        while (i < offsets.size() && offTimes[i] < from + 1.0) second.push_back(offsets[i++]);
        if (second.size() >= 10) secondMedians.push_back(std::abs(Median(second)));
    }
    const std::vector<double> off = OffLine(lineT, lineY);
    double firstMax = NAN;
    for (double o : firstOffsets) firstMax = std::isnan(firstMax) ? std::abs(o) : std::max(firstMax, std::abs(o));
    const double drift = offTimes.size() > 10 ? Slope(offTimes, offsets) * 1000.0 : NAN;  // ms/s -> ppm
    char row[512];
    std::snprintf(row, sizeof row,
                  "| %s | %d (%d) | %s | %+.2f ms | %+.2f ms | %.2f / %.2f ms | %.3f / %.3f ms | %.3f ms | %d | %+.0f ppm |"
                  " %d | %zu |",
                  outputName == "sdl" ? "SDL's output" : "own stream", buffer, description.bufferFrames, label.empty() ? "idle" : label.c_str(),
                  Median(offsets), Median(firstOffsets), Percentile(secondMedians, 0.99),
                  secondMedians.empty() ? NAN : *std::max_element(secondMedians.begin(), secondMedians.end()),
                  Percentile(off, 0.99), off.empty() ? NAN : *std::max_element(off.begin(), off.end()),
                  firstMax, backwards, drift,
                  underruns, samples.size());
    std::printf("%s\n", row);
    std::fflush(stdout);
    return 0;
}

}  // namespace bopper

int main(int argc, char** argv) { return bopper::ProbeMain(argc, argv); }
