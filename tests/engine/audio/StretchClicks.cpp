// StretchClicks: the click track and the loudness measure.
#include "StretchClicks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace bopper::test {

ClickTrack MakeClickTrack(int frequency, double seconds, bool tonal) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * frequency), 0.0f);
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
    std::vector<double> starts;
    for (double at = 0.5; at < seconds - 0.5; at += 0.37) {
        starts.push_back(at);
        const auto first = static_cast<std::size_t>(at * frequency);
        for (int i = 0; i < frequency / 200; ++i)
            samples[first + i] =
                tonal ? 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 2000.0 * i / frequency)) : uniform(noise);
    }
    ClickTrack track;
    const auto loudness = Loudness(samples, frequency);
    for (const double at : starts) track.clicks.push_back(FindClick(loudness, at - 0.05, at + 0.1, frequency));
    track.clip = std::make_shared<AudioClip>(tonal ? "tone clicks" : "noise clicks", frequency, 1, std::move(samples));
    return track;
}

std::vector<double> Loudness(std::span<const float> mono, int frequency) {
    const std::size_t half = static_cast<std::size_t>(frequency) / 2000;
    std::vector<double> energy(mono.size() + 1, 0.0);
    for (std::size_t i = 0; i < mono.size(); ++i) energy[i + 1] = energy[i] + static_cast<double>(mono[i]) * mono[i];
    std::vector<double> loudness(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const std::size_t lo = i >= half ? i - half : 0, hi = std::min(mono.size(), i + half + 1);
        loudness[i] = std::sqrt((energy[hi] - energy[lo]) / static_cast<double>(hi - lo));
    }
    return loudness;
}

HeardClick FindClick(const std::vector<double>& loudness, double from, double to, int frequency) {
    const auto size = static_cast<std::int64_t>(loudness.size());
    const std::int64_t lo = std::clamp<std::int64_t>(std::llround(from * frequency), 0, size);
    const std::int64_t hi = std::clamp<std::int64_t>(std::llround(to * frequency), 0, size);
    HeardClick click;
    if (hi <= lo) return click;
    const double peak = *std::max_element(loudness.begin() + lo, loudness.begin() + hi);
    if (!(peak > 1e-4)) return click;
    std::int64_t first = -1, last = -1;
    for (std::int64_t i = lo; i < hi; ++i) {
        if (loudness[i] < peak * 0.1) continue;  // 20 dB below the peak
        if (first < 0) first = i;
        last = i;
    }
    click.onset = static_cast<double>(first) / frequency;
    click.length = static_cast<double>(last - first) / frequency;
    click.found = true;
    return click;
}

}  // namespace bopper::test
