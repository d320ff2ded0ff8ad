// Time-stretching a 440 Hz tone to 0.75x with the pitch kept, with SoundTouch and with Rubber Band:
// the cost (audio seconds stretched per second of work, shown as audio_s/s) and the quality of the
// result (the strongest frequency's error, and the level of everything but the tone, in dB below
// it). Also the engine's stretcher in steady state, with its allocations per block and per seek;
// bench/StretchMeasure.cpp weighs the stretchers on onsets, smear and CPU at every practice rate.
#include "AllocCounter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/TimeStretcher.h"

#include <SoundTouch.h>
#include <benchmark/benchmark.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

namespace bopper::bench {
namespace {

constexpr int kRate = 44100;
constexpr double kTone = 440.0;
constexpr double kSpeed = 0.75;
constexpr double kSeconds = 4.0;
constexpr int kBlock = 512;

std::vector<float> Tone() {
    std::vector<float> tone(static_cast<std::size_t>(kSeconds * kRate));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * kTone * i / kRate));
    return tone;
}

// |X(f)|^2 of a Hann-windowed second of sound.
double Power(const std::vector<float>& x, double f) {
    double re = 0.0, im = 0.0;
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
        re += w * x[i] * std::cos(2.0 * std::numbers::pi * f * i / kRate);
        im += w * x[i] * std::sin(2.0 * std::numbers::pi * f * i / kRate);
    }
    return re * re + im * im;
}

// Sets the quality counters from one second of steady output (the third second).
void Quality(benchmark::State& state, const std::vector<float>& out) {
    if (out.size() < 3 * static_cast<std::size_t>(kRate)) {
        state.SkipWithError("too little output");
        return;
    }
    const std::vector<float> second(out.begin() + 2 * kRate, out.begin() + 3 * kRate);
    double best = 0.0, bestPower = -1.0;
    for (double f = kTone - 10.0; f <= kTone + 10.0; f += 0.25) {
        const double p = Power(second, f);
        if (p > bestPower) bestPower = p, best = f;
    }
    // Parseval over the windowed second, halved for the positive frequencies of a real signal; the
    // tone's main lobe is the bins within 2 Hz of it.
    double total = 0.0;
    for (std::size_t i = 0; i < second.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / second.size());
        total += w * w * second[i] * second[i];
    }
    total *= static_cast<double>(second.size()) / 2.0;
    double lobe = 0.0;
    for (int k = -2; k <= 2; ++k) lobe += Power(second, kTone + k);
    state.counters["freq_error_hz"] = std::fabs(best - kTone);
    state.counters["spurious_db"] = 10.0 * std::log10(std::max(total - lobe, 1e-30) / lobe);
}

void BM_StretchSoundTouch(benchmark::State& state) {
    const std::vector<float> tone = Tone();
    std::vector<float> out, block(kBlock);
    for (auto _ : state) {
        soundtouch::SoundTouch touch;
        touch.setSampleRate(kRate);
        touch.setChannels(1);
        touch.setTempo(kSpeed);
        out.clear();
        for (std::size_t at = 0; at + kBlock <= tone.size(); at += kBlock) {
            touch.putSamples(tone.data() + at, kBlock);
            while (unsigned got = touch.receiveSamples(block.data(), kBlock)) out.insert(out.end(), block.begin(), block.begin() + got);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_s"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
    Quality(state, out);
}
BENCHMARK(BM_StretchSoundTouch)->Unit(benchmark::kMillisecond);

void BM_StretchRubberBand(benchmark::State& state) {
    const std::vector<float> tone = Tone();
    std::vector<float> out, block(kBlock);
    for (auto _ : state) {
        // Argument 1: the finer (R3) engine; 0: the faster (R2) one.
        const auto engine = state.range(0) ? RubberBand::RubberBandStretcher::OptionEngineFiner
                                           : RubberBand::RubberBandStretcher::OptionEngineFaster;
        RubberBand::RubberBandStretcher stretcher(kRate, 1, RubberBand::RubberBandStretcher::OptionProcessRealTime | engine,
                                                  1.0 / kSpeed);
        out.clear();
        for (std::size_t at = 0; at + kBlock <= tone.size(); at += kBlock) {
            const float* in = tone.data() + at;
            stretcher.process(&in, kBlock, false);
            while (stretcher.available() > 0) {
                float* dst = block.data();
                const std::size_t got =
                    stretcher.retrieve(&dst, std::min<std::size_t>(kBlock, static_cast<std::size_t>(stretcher.available())));
                out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_s"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
    Quality(state, out);
}
BENCHMARK(BM_StretchRubberBand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The engine's stretcher rendering one 512-frame stereo block in steady state.
void BM_NativeStretcherBlock(benchmark::State& state) {
    std::vector<float> tone = Tone();
    auto clip = std::make_shared<AudioClip>("tone", kRate, 1, std::move(tone));
    TimeStretcher stretcher(kRate, 2, kBlock);
    stretcher.SetClip(clip);
    stretcher.SetSpeed(kSpeed, true);
    stretcher.Seek(0.0);
    std::vector<float> block(2 * kBlock);
    // The first blocks after the clip is set: the library's first use.
    AllocScope first;
    for (int i = 0; i < 50; ++i) stretcher.Render(block, 1.0f);
    state.counters["allocs_first_50_blocks"] = static_cast<double>(first.Stop());
    std::uint64_t allocations = 0, seekAllocations = 0;
    std::int64_t blocks = 0, seeks = 0;
    for (auto _ : state) {
        AllocScope scope;
        stretcher.Render(block, 1.0f);
        allocations += scope.Stop();
        benchmark::DoNotOptimize(block.data());
        if (++blocks % 200 == 0) {
            // A seek (the mixer seeks on the output thread when a looping voice wraps) and the
            // blocks that refill the library after it.
            state.PauseTiming();
            AllocScope seek;
            stretcher.Seek(0.0);
            for (int i = 0; i < 50; ++i) stretcher.Render(block, 1.0f);
            seekAllocations += seek.Stop();
            ++seeks;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_block"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_seek"] = seeks ? static_cast<double>(seekAllocations) / static_cast<double>(seeks) : 0.0;
}
BENCHMARK(BM_NativeStretcherBlock);

}  // namespace
}  // namespace bopper::bench
