// stretch_measure: weighs the time-stretchers on what a player hears at the practice rates — each
// click's onset against the song clock, how much a 5 ms click smears, the CPU spent per second of
// audio, and how far a song's spectrum strays from the original at the clock's position.
//
//   build/bench/stretch_measure [--song FILE] [--runs N] [--only NAME] [--out-rate HZ (44100)]
//                               [--click-rate HZ (22050, the songs' rate)] [--click-seconds S (12)]
//
// Engines: "soundtouch" (the library as the stretcher drove it before, reading ahead or behind by
// its measured lead), the Rubber Band R3 (finer) engine in real time with a few option sets, the
// R2 (faster) engine for reference, and "TimeStretcher" (the engine's own class, as the game plays).
#include "engine/audio/AudioClip.h"
#include "engine/audio/TimeStretcher.h"

#include <SoundTouch.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using bopper::AudioClip;
using RubberBand::RubberBandStretcher;

constexpr int kOutChannels = 2;
constexpr int kBlock = 512;

// One way of rendering a clip at a speed with the pitch kept, from a read position.
class Engine {
public:
    virtual ~Engine() = default;
    virtual void Start(std::shared_ptr<const AudioClip> clip, double speed, double seek) = 0;
    // Interleaved stereo at the output rate.
    virtual void Render(std::span<float> out) = 0;
};

// SoundTouch as the stretcher used it until now: tempo = speed, rate = the rate conversion, read
// from (seek - lead) with lead = (1 - speed)(sequence + overlap)/2.
class SoundTouchReference final : public Engine {
public:
    explicit SoundTouchReference(int outRate) : _outRate(outRate) {}
    void Start(std::shared_ptr<const AudioClip> clip, double speed, double seek) override {
        _clip = std::move(clip);
        _touch = std::make_unique<soundtouch::SoundTouch>();
        _touch->setChannels(1);
        _touch->setSampleRate(static_cast<unsigned>(_clip->Frequency()));
        _touch->setTempo(speed);
        _touch->setRate(static_cast<double>(_clip->Frequency()) / _outRate);
        const double sequence = _touch->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) / double(_clip->Frequency());
        const double overlap = _touch->getSetting(SETTING_OVERLAP_MS) / 1000.0;
        const double lead = (1.0 - speed) * (sequence + overlap) / 2.0;
        _read = std::llround((seek - lead) * _clip->Frequency());
        _in.assign(kBlock, 0.0f);
        _out.assign(kBlock, 0.0f);
    }
    void Render(std::span<float> out) override {
        const std::size_t frames = out.size() / kOutChannels;
        std::size_t done = 0;
        while (done < frames) {
            const unsigned got = _touch->receiveSamples(_out.data(), static_cast<unsigned>(std::min<std::size_t>(kBlock, frames - done)));
            if (got == 0) {
                Feed();
                continue;
            }
            for (unsigned f = 0; f < got; ++f) out[2 * (done + f)] = out[2 * (done + f) + 1] = _out[f];
            done += got;
        }
    }

private:
    void Feed() {
        const auto& s = _clip->Samples();
        const int ch = _clip->Channels();
        for (int f = 0; f < kBlock; ++f) {
            const std::int64_t at = _read + f;
            _in[f] = at >= 0 && at < _clip->FrameCount() ? s[at * ch] : 0.0f;
        }
        _read += kBlock;
        _touch->putSamples(_in.data(), kBlock);
    }
    int _outRate;
    std::shared_ptr<const AudioClip> _clip;
    std::unique_ptr<soundtouch::SoundTouch> _touch;
    std::int64_t _read = 0;
    std::vector<float> _in, _out;
};

// Rubber Band in real time, fed from (seek - preferred start pad) with its start delay dropped, so
// its output starts at the seek. The stretch runs at the clip's rate and resamples to the output's
// through the pitch scale.
class RubberBandRaw final : public Engine {
public:
    RubberBandRaw(int outRate, RubberBandStretcher::Options options) : _outRate(outRate), _options(options) {}
    void Start(std::shared_ptr<const AudioClip> clip, double speed, double seek) override {
        _clip = std::move(clip);
        const double convert = static_cast<double>(_outRate) / _clip->Frequency();
        _rb = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(_clip->Frequency()), 1,
                                                    _options | RubberBandStretcher::OptionProcessRealTime,
                                                    convert / speed, 1.0 / convert);
        _rb->setMaxProcessSize(kBlock);
        _in.assign(kBlock, 0.0f);
        _out.assign(kBlock, 0.0f);
        _read = std::llround(seek * _clip->Frequency()) - static_cast<std::int64_t>(_rb->getPreferredStartPad());
        _drop = static_cast<std::int64_t>(_rb->getStartDelay());
    }
    void Render(std::span<float> out) override {
        const std::size_t frames = out.size() / kOutChannels;
        std::size_t done = 0;
        while (done < frames) {
            const int available = _rb->available();
            if (available <= 0) {
                Feed();
                continue;
            }
            float* dst = _out.data();
            if (_drop > 0) {
                _drop -= static_cast<std::int64_t>(_rb->retrieve(&dst, std::min<std::size_t>(available, std::min<std::int64_t>(_drop, kBlock))));
                continue;
            }
            const std::size_t got = _rb->retrieve(&dst, std::min<std::size_t>({static_cast<std::size_t>(available), kBlock, frames - done}));
            for (std::size_t f = 0; f < got; ++f) out[2 * (done + f)] = out[2 * (done + f) + 1] = _out[f];
            done += got;
        }
    }

private:
    void Feed() {
        const auto& s = _clip->Samples();
        const int ch = _clip->Channels();
        const std::size_t want = std::min<std::size_t>(kBlock, std::max<std::size_t>(1, _rb->getSamplesRequired()));
        for (std::size_t f = 0; f < want; ++f) {
            const std::int64_t at = _read + static_cast<std::int64_t>(f);
            _in[f] = at >= 0 && at < _clip->FrameCount() ? s[at * ch] : 0.0f;
        }
        _read += static_cast<std::int64_t>(want);
        const float* in = _in.data();
        _rb->process(&in, want, false);
    }
    int _outRate;
    RubberBandStretcher::Options _options;
    std::shared_ptr<const AudioClip> _clip;
    std::unique_ptr<RubberBandStretcher> _rb;
    std::int64_t _read = 0, _drop = 0;
    std::vector<float> _in, _out;
};

// The engine's own stretcher, as the mixer drives it.
class Native final : public Engine {
public:
    explicit Native(int outRate) : _outRate(outRate) {}
    void Start(std::shared_ptr<const AudioClip> clip, double speed, double seek) override {
        _stretcher = std::make_unique<bopper::TimeStretcher>(_outRate, kOutChannels, kBlock);
        _stretcher->SetClip(std::move(clip));
        _stretcher->SetSpeed(speed, true);
        _stretcher->Seek(seek);
    }
    void Render(std::span<float> out) override {
        for (std::size_t at = 0; at < out.size(); at += 2 * 1024)
            _stretcher->Render(out.subspan(at, std::min<std::size_t>(2 * 1024, out.size() - at)), 1.0f);
    }

private:
    int _outRate;
    std::unique_ptr<bopper::TimeStretcher> _stretcher;
};

struct EngineKind {
    std::string name;
    std::function<std::unique_ptr<Engine>(int outRate)> make;
};

std::vector<EngineKind> Engines() {
    using O = RubberBandStretcher;
    auto rb = [](O::Options options) {
        return [options](int outRate) { return std::make_unique<RubberBandRaw>(outRate, options); };
    };
    return {
        {"soundtouch", [](int r) { return std::make_unique<SoundTouchReference>(r); }},
        {"r3", rb(O::OptionEngineFiner)},
        {"r3-short", rb(O::OptionEngineFiner | O::OptionWindowShort)},
        {"r3-hq", rb(O::OptionEngineFiner | O::OptionPitchHighQuality)},
        {"r3-short-hq", rb(O::OptionEngineFiner | O::OptionWindowShort | O::OptionPitchHighQuality)},
        {"r3-consistent", rb(O::OptionEngineFiner | O::OptionPitchHighConsistency)},
        {"r2-crisp", rb(O::OptionEngineFaster | O::OptionTransientsCrisp)},
        {"r2-percussive", rb(O::OptionEngineFaster | O::OptionWindowShort | O::OptionPhaseIndependent)},
        {"TimeStretcher", [](int r) { return std::make_unique<Native>(r); }},
    };
}

// Renders `seconds` of output (left channel).
std::vector<float> RenderMono(Engine& engine, double seconds, int outRate) {
    const auto frames = static_cast<std::size_t>(seconds * outRate);
    std::vector<float> stereo(2 * frames), mono(frames);
    engine.Render(stereo);
    for (std::size_t i = 0; i < frames; ++i) mono[i] = stereo[2 * i];
    return mono;
}

// RMS over a centred 1 ms window.
std::vector<double> Envelope(const std::vector<float>& x, int rate) {
    const int half = rate / 2000;
    std::vector<double> prefix(x.size() + 1, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + double(x[i]) * x[i];
    std::vector<double> env(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::size_t lo = i >= std::size_t(half) ? i - half : 0, hi = std::min(x.size(), i + half + 1);
        env[i] = std::sqrt((prefix[hi] - prefix[lo]) / double(hi - lo));
    }
    return env;
}

struct Click {
    double onset = 0.0;   // seconds
    double length = 0.0;  // seconds from the onset to the last moment the envelope is within 20 dB of its peak
    bool found = false;
};

// The click in env[lo, hi): onset = the first moment within 20 dB of the window's peak, length up to the last.
Click Measure(const std::vector<double>& env, std::int64_t lo, std::int64_t hi, int rate) {
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>(hi, static_cast<std::int64_t>(env.size()));
    Click c;
    if (hi <= lo) return c;
    const double peak = *std::max_element(env.begin() + lo, env.begin() + hi);
    if (!(peak > 1e-4)) return c;
    std::int64_t first = -1, last = -1;
    for (std::int64_t i = lo; i < hi; ++i)
        if (env[i] >= peak * 0.1) {
            if (first < 0) first = i;
            last = i;
        }
    c.onset = double(first) / rate;
    c.length = double(last - first) / rate;
    c.found = true;
    return c;
}

// Clicks every 0.37 s (a period that meets the stretchers' frames at every phase), 5 ms each.
struct ClickTrack {
    std::shared_ptr<AudioClip> clip;
    std::vector<Click> clicks;  // measured on the clip itself
};

ClickTrack MakeClicks(int rate, bool tonal, double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate), 0.0f);
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
    std::vector<double> at;
    for (double t = 0.5; t < seconds - 0.5; t += 0.37) {
        at.push_back(t);
        const auto first = static_cast<std::size_t>(t * rate);
        for (int i = 0; i < rate / 200; ++i)
            s[first + i] = tonal ? 0.8f * float(std::sin(2.0 * std::numbers::pi * 2000.0 * i / rate)) : uniform(noise);
    }
    ClickTrack track;
    const auto env = Envelope(s, rate);
    for (const double t : at) track.clicks.push_back(Measure(env, std::llround((t - 0.05) * rate), std::llround((t + 0.1) * rate), rate));
    track.clip = std::make_shared<AudioClip>("clicks", rate, 1, std::move(s));
    return track;
}

struct ClickStats {
    double meanError = 0.0, maxError = 0.0;  // ms, |onset heard - onset the clock says|
    double meanSigned = 0.0, minSigned = 1e9, maxSigned = -1e9;
    double meanSmear = 0.0, maxSmear = 0.0;  // ms the click grew by
    int count = 0, missing = 0;
};

ClickStats MeasureClicks(const EngineKind& kind, const ClickTrack& track, double speed, double seek, int outRate) {
    auto engine = kind.make(outRate);
    engine->Start(track.clip, speed, seek);
    const double length = track.clip->Length();
    const auto heard = RenderMono(*engine, (length - seek) / speed, outRate);
    const auto env = Envelope(heard, outRate);
    ClickStats stats;
    for (const Click& click : track.clicks) {
        if (click.onset < seek + 0.25) continue;  // what plays right after the seek fades in
        if (click.onset > length - 0.6) continue;
        const double expected = (click.onset - seek) / speed;  // output seconds
        const Click got = Measure(env, std::llround((expected - 0.08) * outRate), std::llround((expected + 0.18) * outRate), outRate);
        if (!got.found) {
            ++stats.missing;
            continue;
        }
        const double error = (got.onset - expected) * 1000.0;
        const double smear = (got.length - click.length) * 1000.0;
        stats.meanSigned += error;
        stats.minSigned = std::min(stats.minSigned, error);
        stats.maxSigned = std::max(stats.maxSigned, error);
        stats.meanError += std::fabs(error);
        stats.maxError = std::max(stats.maxError, std::fabs(error));
        stats.meanSmear += smear;
        stats.maxSmear = std::max(stats.maxSmear, smear);
        ++stats.count;
    }
    if (stats.count > 0) {
        stats.meanError /= stats.count;
        stats.meanSigned /= stats.count;
        stats.meanSmear /= stats.count;
    }
    return stats;
}

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// dB magnitude spectrum of 4096 samples at `at` (Hann window), resampled to `bins` bands of equal
// width from 0 to `top` Hz.
// The spectrum of `n` samples at `at` (zeros outside the signal) under a Hann window.
std::vector<std::complex<double>> WindowedSpectrum(const std::vector<float>& x, std::int64_t at, std::size_t n) {
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t k = at + static_cast<std::int64_t>(i);
        const double v = k >= 0 && k < static_cast<std::int64_t>(x.size()) ? x[k] : 0.0;
        a[i] = v * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / n));
    }
    Fft(a);
    return a;
}

std::vector<double> Spectrum(const std::vector<float>& x, std::int64_t at, int rate, int bins, double top) {
    constexpr std::size_t n = 4096;
    const std::vector<std::complex<double>> a = WindowedSpectrum(x, at, n);
    std::vector<double> out(bins, 0.0);
    for (int b = 0; b < bins; ++b) {
        const double lo = top * b / bins, hi = top * (b + 1) / bins;
        double power = 0.0;
        for (auto k = static_cast<std::size_t>(lo * n / rate); k <= static_cast<std::size_t>(hi * n / rate) && k < n / 2; ++k)
            power += std::norm(a[k]);
        out[b] = 10.0 * std::log10(power + 1e-9);
    }
    return out;
}

struct SongStats {
    double cpuMsPerSecond = 0.0;  // CPU ms per second of output
    double spectralDb = 0.0;      // RMS dB difference of the band spectra at the clock's position
    double pitchCents = 0.0;      // median |cents| between the strongest peaks below 1 kHz
    double peakDb = 0.0;          // the output's peak against the original's over the same music
};

// The strongest frequency below 1 kHz of 8192 samples at `at` (parabolic peak), in Hz.
double Peak(const std::vector<float>& x, std::int64_t at, int rate) {
    constexpr std::size_t n = 8192;
    const std::vector<std::complex<double>> a = WindowedSpectrum(x, at, n);
    std::size_t best = 2;
    const auto top = static_cast<std::size_t>(1000.0 * n / rate);
    for (std::size_t k = 3; k < top; ++k)
        if (std::abs(a[k]) > std::abs(a[best])) best = k;
    const double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
    const double d = (l - 2 * c + r) != 0.0 ? 0.5 * (l - r) / (l - 2 * c + r) : 0.0;
    return (double(best) + d) * rate / n;
}

SongStats MeasureSong(const EngineKind& kind, const std::shared_ptr<AudioClip>& song, double speed, double seek,
                      double seconds, int outRate) {
    auto engine = kind.make(outRate);
    engine->Start(song, speed, seek);
    const auto frames = static_cast<std::size_t>(seconds * outRate);
    std::vector<float> stereo(2 * frames);
    const std::clock_t start = std::clock();
    for (std::size_t at = 0; at < frames; at += 1024)
        engine->Render(std::span<float>(stereo).subspan(2 * at, 2 * std::min<std::size_t>(1024, frames - at)));
    const double cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
    std::vector<float> heard(frames);
    for (std::size_t i = 0; i < frames; ++i) heard[i] = stereo[2 * i];
    // The original at the device's rate (linear), so both spectra read the same bins.
    const auto& src = song->Samples();
    const int ch = song->Channels();
    std::vector<float> original(static_cast<std::size_t>(double(song->FrameCount()) * outRate / song->Frequency()));
    for (std::size_t i = 0; i < original.size(); ++i) {
        const double at = double(i) * song->Frequency() / outRate;
        const auto i0 = static_cast<std::int64_t>(at);
        const auto i1 = std::min<std::int64_t>(i0 + 1, song->FrameCount() - 1);
        const double f = at - double(i0);
        original[i] = float(src[i0 * ch] * (1.0 - f) + src[i1 * ch] * f);
    }
    SongStats stats;
    stats.cpuMsPerSecond = cpu * 1000.0 / seconds;
    const double top = std::min(song->Frequency(), outRate) * 0.45;
    double sum = 0.0;
    std::vector<double> cents;
    int n = 0;
    for (double t = 1.0; t < seconds - 0.2; t += 0.05) {
        const double clock = seek + t * speed;  // the clip second the clock says is heard
        const auto a = Spectrum(heard, std::llround(t * outRate) - 2048, outRate, 64, top);
        const auto b = Spectrum(original, std::llround(clock * outRate) - 2048, outRate, 64, top);
        double d = 0.0, level = -1e9;
        for (int k = 0; k < 64; ++k) {
            d += (a[k] - b[k]) * (a[k] - b[k]);
            level = std::max(level, b[k]);
        }
        if (level < -20.0) continue;  // silence in the original
        sum += std::sqrt(d / 64);
        ++n;
        const double pa = Peak(heard, std::llround(t * outRate) - 4096, outRate);
        const double pb = Peak(original, std::llround(clock * outRate) - 4096, outRate);
        if (pa > 40.0 && pb > 40.0) cents.push_back(std::fabs(1200.0 * std::log2(pa / pb)));
    }
    stats.spectralDb = n ? sum / n : 0.0;
    float heardPeak = 0.0f, originalPeak = 0.0f;
    for (const float v : heard) heardPeak = std::max(heardPeak, std::fabs(v));
    const auto from = static_cast<std::size_t>(seek * outRate), to = std::min(original.size(), static_cast<std::size_t>((seek + seconds * speed) * outRate));
    for (std::size_t i = from; i < to; ++i) originalPeak = std::max(originalPeak, std::fabs(original[i]));
    stats.peakDb = 20.0 * std::log10(std::max(heardPeak, 1e-9f) / std::max(originalPeak, 1e-9f));
    std::sort(cents.begin(), cents.end());
    stats.pitchCents = cents.empty() ? 0.0 : cents[cents.size() / 2];
    return stats;
}

}  // namespace

int main(int argc, char** argv) {
    std::string songPath = std::string(BOPPER_GENERATED_ASSETS_DIR) + "/SongData/Overclock_Inst.ogg";
    int runs = 1, outRate = 44100, clickRate = 22050;
    double clickSeconds = 12.0;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--song") songPath = value;
        else if (key == "--runs") runs = std::max(1, std::stoi(value));
        else if (key == "--out-rate") outRate = std::stoi(value);
        else if (key == "--click-rate") clickRate = std::stoi(value);
        else if (key == "--only") only = value;
        else if (key == "--click-seconds") clickSeconds = std::stod(value);
    }
    const std::vector<double> speeds = {0.5, 0.75, 1.25, 1.5};
    const auto noise = MakeClicks(clickRate, false, clickSeconds);
    const auto tone = MakeClicks(clickRate, true, clickSeconds);
    const auto song = AudioClip::LoadFile(songPath);
    std::printf("clicks at %d Hz, output at %d Hz; song %s (%d Hz, %d ch)\n", clickRate, outRate, songPath.c_str(),
                song ? song->Frequency() : 0, song ? song->Channels() : 0);
    std::printf("onset error: |heard - clock| ms over every click, from the start and after a seek to 3.3 s;\n"
                "smear: growth of (onset .. last moment within 20 dB of the peak, 1 ms RMS) in ms;\n"
                "song: CPU ms per second of output, RMS dB difference of 64-band spectra, median |cents| between the strongest peaks < 1 kHz,\n"
                "the peak against the original's over the same music\n\n");
    std::printf("%-14s %5s | %-24s | %-24s | %-24s | %-12s | %8s %7s %6s %7s\n", "engine", "speed", "noise click: err mean/max",
                "smear mean/max", "tone click: err/smear max", "err range ms", "cpu ms/s", "bands dB", "cents", "peak dB");
    for (int run = 0; run < runs; ++run) {
        for (const EngineKind& kind : Engines()) {
            if (!only.empty() && kind.name.find(only) == std::string::npos) continue;
            for (const double speed : speeds) {
                ClickStats n, t;
                double lo = 1e9, hi = -1e9;
                int missing = 0;
                for (const double seek : {0.0, 3.3}) {
                    const ClickStats a = MeasureClicks(kind, noise, speed, seek, outRate);
                    const ClickStats b = MeasureClicks(kind, tone, speed, seek, outRate);
                    missing += a.missing + b.missing;
                    lo = std::min({lo, a.minSigned, b.minSigned});
                    hi = std::max({hi, a.maxSigned, b.maxSigned});
                    n.meanError += a.meanError / 2;
                    n.maxError = std::max(n.maxError, a.maxError);
                    n.meanSmear += a.meanSmear / 2;
                    n.maxSmear = std::max(n.maxSmear, a.maxSmear);
                    t.maxError = std::max(t.maxError, b.maxError);
                    t.maxSmear = std::max(t.maxSmear, b.maxSmear);
                }
                SongStats s;
                if (song) s = MeasureSong(kind, song, speed, 20.0, 12.0, outRate);
                std::printf("%-14s %5.2f | %10.1f / %-11.1f | %10.1f / %-11.1f | %10.1f / %-11.1f | %+5.1f..%+5.1f | %8.1f %7.2f %6.1f %+7.2f%s\n",
                            kind.name.c_str(), speed, n.meanError, n.maxError, n.meanSmear, n.maxSmear, t.maxError,
                            t.maxSmear, lo, hi, s.cpuMsPerSecond, s.spectralDb, s.pitchCents, s.peakDb,
                            missing ? (" (" + std::to_string(missing) + " clicks not heard)").c_str() : "");
                std::fflush(stdout);
            }
        }
        std::printf("\n");
    }
    return 0;
}
