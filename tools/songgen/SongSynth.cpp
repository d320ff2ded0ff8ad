// Synthesising the band and the voices.
#include "SongSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace songgen {
namespace {

// Renders a plan into two sample buffers, one for the band and one for the voices. Each instrument
// adds its sound to the buffer from a given sample onward and stops at the buffer's end, so sounds
// may overlap and a late one is cut off. When everything is mixed, Limit brings the sum into
// range. Snare and hats draw from one noise generator, so the order in which they are played
// affects the samples.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = SongSynth::kSampleRate;

// Note 69 is 440 Hz and every 12 notes double it, so 57 gives 220 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Used for both positions and lengths. At 22050 samples a second, 500 ms gives 11025.
std::size_t SampleAt(double ms) { return static_cast<std::size_t>(std::llround(ms * kRate / 1000.0)); }

class Noise {
public:
    // The lowest bit is forced on, so seeds 4 and 5 give the same noise.
    explicit Noise(std::uint32_t seed) : _state(seed | 1u) {}
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and maps them from 0 up to 16777215 onto -1 to just under 1.
        return static_cast<float>(static_cast<double>(_state >> 8) / 8388608.0 - 1.0);
    }

private:
    std::uint32_t _state;
};

void Kick(std::vector<float>& out, std::size_t at) {
    const std::size_t length = static_cast<std::size_t>(0.3 * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = i / kRate;
        // The pitch drops from 130 Hz towards 45. Adding up the phase step by step keeps the wave
        // continuous while the frequency changes.
        phase += kTwoPi * (45.0 + 85.0 * std::exp(-t * 30.0)) / kRate;
        out[at + i] += static_cast<float>(0.7 * std::sin(phase) * std::exp(-t * 9.0));
    }
}

// Mixes decaying noise with a short 185 Hz tone. The generator is passed by reference, so each hit
// continues the noise and sounds slightly different.
void Snare(std::vector<float>& out, std::size_t at, Noise& noise) {
    const std::size_t length = static_cast<std::size_t>(0.18 * kRate);
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = i / kRate;
        const double body = 0.15 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0);
        out[at + i] += static_cast<float>(0.28 * noise.Next() * std::exp(-t * 22.0) + body);
    }
}

void Hat(std::vector<float>& out, std::size_t at, Noise& noise) {
    const std::size_t length = static_cast<std::size_t>(0.04 * kRate);
    float previous = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        const float n = noise.Next();
        // Subtracting the previous sample cancels slow movement and leaves the bright part of the
        // noise.
        out[at + i] += static_cast<float>(0.08 * (n - previous) * std::exp(-(i / kRate) * 90.0));  // high-passed
        previous = n;
    }
}

// A plucked, low-passed sawtooth.
void Bass(std::vector<float>& out, std::size_t at, double lengthMs, double hz) {
    const std::size_t length = SampleAt(lengthMs);
    double phase = 0, low = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        // Each sample closes 12% of the distance to the raw sawtooth, which rounds off its sharp
        // edges.
        low += 0.12 * ((2.0 * phase - 1.0) - low);
        const double t = i / kRate;
        // Fades over the last 10 ms so that the note does not end in a click. Inside the loop i is
        // below length, so the unsigned subtraction cannot wrap.
        const double release = std::min(1.0, (length - i) / (0.01 * kRate));
        out[at + i] += static_cast<float>(0.22 * low * std::exp(-t * 3.0) * release);
    }
}

// A soft triangle chord tone swelling over the bar.
void Pad(std::vector<float>& out, std::size_t at, double lengthMs, double hz) {
    const std::size_t length = SampleAt(lengthMs);
    double phase = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, then the wave climbs back.
        const double triangle = 4.0 * std::fabs(phase - 0.5) - 1.0;
        const double attack = std::min(1.0, i / (0.08 * kRate));
        const double release = std::min(1.0, (length - i) / (0.05 * kRate));
        out[at + i] += static_cast<float>(0.045 * triangle * attack * release);
    }
}

void Sing(std::vector<float>& out, const PlannedNote& note) {
    const std::size_t at = SampleAt(note.timeMs);
    const std::size_t length = SampleAt(note.toneMs);
    const double hz = MidiHz(note.midi);
    double phase = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = i / kRate;
        // The pitch sways by up to 0.6% either way, 5.5 times a second. The sway grows over the
        // first quarter second, so short notes stay nearly steady.
        const double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4.0);
        phase += kTwoPi * hz * vibrato / kRate;
        double wave;
        // The voices differ in their overtones: the player has the second and third, fading
        // quickly, while the opponent has odd ones up to the seventh.
        if (note.player) {
            wave = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        } else {
            wave = std::sin(phase) + 0.45 * std::sin(3.0 * phase) + 0.25 * std::sin(5.0 * phase) +
                   0.12 * std::sin(7.0 * phase);
        }
        const double attack = std::min(1.0, i / (0.012 * kRate));
        // Multiplied with the attack, so a tone too short for both ramps just peaks lower instead
        // of jumping.
        const double release = std::min(1.0, (length - i) / (0.04 * kRate));
        out[at + i] += static_cast<float>(0.3 * wave * attack * release);
    }
}

// Runs once on the finished mix. Quiet samples barely change (0.3 becomes about 0.29), while a
// peak of 2 is bent down to about 0.96. A value that is not finite becomes silence.
void Limit(std::vector<float>& samples) {
    for (float& s : samples) s = std::isfinite(s) ? static_cast<float>(std::tanh(s)) : 0.0f;
}

}  // namespace

std::vector<float> SongSynth::Instrumental(const SongPlan& plan, std::uint32_t seed) {
    // Voices sizes its buffer from the same plan length, so the two tracks have equal sample
    // counts.
    std::vector<float> out(SampleAt(plan.lengthMs), 0.0f);
    Noise noise(seed);
    for (std::size_t b = 0; b < plan.bars.size(); ++b) {
        const PlannedBar& bar = plan.bars[b];
        const double barMs = 4 * bar.beatMs;
        for (int k = 0; k < 3; ++k) Pad(out, SampleAt(bar.startMs), barMs, MidiHz(bar.chordMidi[k]));
        // Bass on the beats, an octave jump on the off-beat of beats 2 and 4 in sung bars.
        for (int beat = 0; beat < 4; ++beat) {
            const double beatStart = bar.startMs + beat * bar.beatMs;
            // The song's first bar leaves out the drums on its first two beats; the hats, bass and
            // pads play from the start.
            if (b > 0 || beat >= 2) {
                if (beat % 2 == 0) Kick(out, SampleAt(beatStart));
                else Snare(out, SampleAt(beatStart), noise);
            }
            Bass(out, SampleAt(beatStart), bar.beatMs * 0.5, MidiHz(bar.bassMidi));
            if (bar.sung && beat % 2 == 1)
                Bass(out, SampleAt(beatStart + bar.beatMs / 2), bar.beatMs * 0.45, MidiHz(bar.bassMidi + 12));
            // Hats fall on every half beat of every bar, after the beat's snare if there is one.
            Hat(out, SampleAt(beatStart), noise);
            Hat(out, SampleAt(beatStart + bar.beatMs / 2), noise);
        }
    }
    Limit(out);
    return out;
}

std::vector<float> SongSynth::Voices(const SongPlan& plan) {
    std::vector<float> out(SampleAt(plan.lengthMs), 0.0f);
    // Sings every note whatever its level, so the passing notes of the hard chart are heard on the
    // easier ones too.
    for (const PlannedNote& note : plan.notes) Sing(out, note);
    Limit(out);
    return out;
}

}  // namespace songgen
