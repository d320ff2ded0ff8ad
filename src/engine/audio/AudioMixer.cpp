// AudioMixer: the hand-over of the voices and the mixing loop.
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/TimeStretcher.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {

// Sums voices and streams into an output buffer. SetVoices copies the game's state into one slot
// per voice; Mix then walks the slots and adds each through MixSlot, which resamples, or
// MixStretched, which renders through the voice's stretcher, and adds the streams last. A slot
// keeps its own place as a start frame plus a count of output frames mixed, and SetVoices resets
// both when the generation, clip or stretcher differs. One mutex guards the slots, the streams and
// the shared block, so a hand-over never lands in the middle of a mix.
AudioMixer::AudioMixer(int frequency, int channels)
    : _frequency(frequency >= 1 && channels >= 1 ? frequency : 44100),
      _channels(frequency >= 1 && channels >= 1 ? channels : 2),
      _block(static_cast<size_t>(kStreamBlockFrames) * _channels) {}

void AudioMixer::SetVoices(std::span<const Voice> voices) {
    std::lock_guard lock(_mutex);
    if (_slots.size() < voices.size()) _slots.resize(voices.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (i >= voices.size()) {
            slot = Slot{};
            continue;
        }
        const Voice& voice = voices[i];
        if (voice.generation != slot.generation || voice.clip != slot.voice.clip ||
            voice.stretcher != slot.voice.stretcher) {
            slot.generation = voice.generation;
            slot.startFrame = voice.clip ? std::max(0.0, voice.position) * voice.clip->Frequency() : 0.0;
            slot.mixed = 0;
            slot.soundedFrom = -1;
            slot.finished = false;
            if (voice.stretcher) {
                // Here, on the game thread: a new clip sizes the library's buffers.
                if (voice.stretcher != slot.voice.stretcher || slot.stretchClip != voice.clip.get()) {
                    voice.stretcher->SetClip(voice.clip);
                    slot.stretchClip = voice.clip.get();
                }
                voice.stretcher->SetSpeed(voice.speed, true);
                voice.stretcher->Seek(std::max(0.0, voice.position));
            } else {
                slot.stretchClip = nullptr;
            }
        }
        slot.voice = voice;
    }
}

void AudioMixer::Mix(std::span<float> out) {
    std::int64_t first;
    {
        std::lock_guard lock(_mutex);
        first = _nextFrame;
    }
    Mix(out, first);
}

float AudioMixer::MixClipped(std::span<float> out, std::int64_t firstFrame) {
    Mix(out, firstFrame);
    float peak = 0.0f;
    for (float& sample : out) {
        sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

AudioMixer* AudioMixer::CheckedFor(AudioMixer* mixer, int frequency, int channels, const char* who) {
    if (!mixer || (mixer->Frequency() == frequency && mixer->Channels() == channels)) return mixer;
    Log::Error(std::string("[") + who + "] | a mixer at " + std::to_string(mixer->Frequency()) + " Hz, " +
               std::to_string(mixer->Channels()) + " channels cannot feed a device at " + std::to_string(frequency) +
               " Hz, " + std::to_string(channels) + " channels; the sound is silent");
    return nullptr;
}

void AudioMixer::CopySounded(std::span<Sounded> out) {
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = i < _slots.size() ? Sounded{_slots[i].generation, _slots[i].soundedFrom} : Sounded{};
}

void AudioMixer::Mix(std::span<float> out, std::int64_t firstFrame) {
    std::lock_guard lock(_mutex);
    std::fill(out.begin(), out.end(), 0.0f);
    const auto frames = static_cast<std::int64_t>(out.size() / static_cast<size_t>(_channels));
    _nextFrame = firstFrame + frames;
    if (frames == 0) return;
    for (Slot& slot : _slots) {
        if (!slot.voice.playing || !slot.voice.clip || slot.finished) continue;
        if (slot.soundedFrom < 0) slot.soundedFrom = firstFrame;
        if (slot.voice.stretcher) MixStretched(slot, out, frames);
        else MixSlot(slot, out, frames);
    }
    for (const StreamSlot& slot : _streams) {
        if (!slot.playing) continue;
        const float gain = std::clamp(slot.gain, 0.0f, 1.0f);
        // Pulled even at volume 0, so a muted stream moves on like a muted voice.
        for (std::int64_t done = 0; done < frames;) {
            const std::int64_t block = std::min<std::int64_t>(frames - done, kStreamBlockFrames);
            const std::span<float> piece(_block.data(), static_cast<size_t>(block * _channels));
            slot.stream->Render(piece);
            float* o = out.data() + done * _channels;
            for (size_t i = 0; i < piece.size(); ++i) o[i] += piece[i] * gain;
            done += block;
        }
    }
}

void AudioMixer::AddStream(AudioStream& stream) {
    std::lock_guard lock(_mutex);
    for (const StreamSlot& slot : _streams) {
        if (slot.stream == &stream) return;
    }
    _streams.push_back({&stream, 0.0f, false});
}

void AudioMixer::RemoveStream(AudioStream& stream) {
    std::lock_guard lock(_mutex);
    std::erase_if(_streams, [&](const StreamSlot& slot) { return slot.stream == &stream; });
}

void AudioMixer::SetStream(AudioStream& stream, float gain, bool playing) {
    std::lock_guard lock(_mutex);
    for (StreamSlot& slot : _streams) {
        if (slot.stream != &stream) continue;
        slot.gain = gain;
        slot.playing = playing;
    }
}

bool AudioMixer::HasStream(const AudioStream& stream) {
    std::lock_guard lock(_mutex);
    return std::any_of(_streams.begin(), _streams.end(), [&](const StreamSlot& slot) { return slot.stream == &stream; });
}

void AudioMixer::MixSlot(Slot& slot, std::span<float> out, std::int64_t frames) const {
    const AudioClip& clip = *slot.voice.clip;
    const std::int64_t clipFrames = clip.FrameCount();
    if (clipFrames <= 0 || clip.Frequency() < 1 || clip.Channels() < 1) {
        slot.finished = true;
        return;
    }
    const bool loop = slot.voice.loop;
    const double length = static_cast<double>(clipFrames);
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device at speed 1 moves by 0.5.
    // It is applied to all frames mixed since the start, so a change of speed needs a new
    // generation, or the voice would jump.
    const double step = static_cast<double>(clip.Frequency()) / _frequency * std::max(slot.voice.speed, 0.0);
    // The clip frame is computed afresh from the count of frames mixed, so no error builds up.
    auto clipFrameAt = [&](std::int64_t i) { return slot.startFrame + static_cast<double>(slot.mixed + i) * step; };

    const float gain = std::clamp(slot.voice.gain, 0.0f, 1.0f);
    // The negated comparison sends a NaN gain this way too.
    if (!clip.HasSamples() || !(gain > 0.0f)) {
        // Nothing to hear: only move on.
        if (!loop && clipFrameAt(frames - 1) >= length) slot.finished = true;
        slot.mixed += frames;
        return;
    }

    const float* samples = clip.Samples().data();
    const int in = clip.Channels();
    const int outChannels = _channels;
    for (std::int64_t i = 0; i < frames; ++i) {
        double at = clipFrameAt(i);
        if (at >= length) {
            if (!loop) {
                slot.finished = true;
                break;
            }
            // Several clip lengths may have passed since the start, so the remainder is taken;
            // subtracting one length would not be enough.
            at = std::fmod(at, length);
        }
        // At a step of 0.5 from frame 0, output frame 3 reads at 1.5, halfway between clip frames
        // 1 and 2.
        const auto i0 = static_cast<std::int64_t>(at);
        const auto frac = static_cast<float>(at - static_cast<double>(i0));
        std::int64_t i1 = i0 + 1;
        // The last frame has no successor: a loop blends it with frame 0 to join the ends,
        // otherwise it blends with itself. Either way the read stays inside the samples.
        if (i1 >= clipFrames) i1 = loop ? 0 : clipFrames - 1;
        const float* a = samples + i0 * in;
        const float* b = samples + i1 * in;
        float* o = out.data() + i * outChannels;
        if (in == 1) {
            const float s = (a[0] + (b[0] - a[0]) * frac) * gain;
            for (int c = 0; c < outChannels; ++c) o[c] += s;
        } else if (outChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < in; ++c) sum += a[c] + (b[c] - a[c]) * frac;
            o[0] += sum / static_cast<float>(in) * gain;
        } else {
            for (int c = 0; c < outChannels; ++c) {
                // Output channels beyond the clip's repeat them in turn, so stereo on four
                // channels gives 0, 1, 0, 1; clip channels beyond the output's are left out.
                const int k = c % in;
                o[c] += (a[k] + (b[k] - a[k]) * frac) * gain;
            }
        }
    }
    slot.mixed += frames;
}

// Works in blocks and in seconds, because the stretcher keeps its own place and must be told to
// seek at a wrap. It is rendered at gain 0 too, so that a muted voice's stretcher is pulled for
// the same frames that `mixed` counts.
void AudioMixer::MixStretched(Slot& slot, std::span<float> out, std::int64_t frames) {
    const AudioClip& clip = *slot.voice.clip;
    TimeStretcher& stretcher = *slot.voice.stretcher;
    const double length = clip.Length();
    if (!(length > 0.0) || !clip.HasSamples()) {
        slot.finished = true;
        return;
    }
    const double start = slot.startFrame / clip.Frequency();
    const double perFrame = slot.voice.speed / _frequency;  // clip seconds per output frame
    const float gain = std::clamp(slot.voice.gain, 0.0f, 1.0f);
    auto at = [&](std::int64_t mixed) { return start + static_cast<double>(mixed) * perFrame; };
    for (std::int64_t done = 0; done < frames;) {
        std::int64_t block = std::min<std::int64_t>(frames - done, kStreamBlockFrames);
        const double from = at(slot.mixed);
        if (from >= length) {
            if (!slot.voice.loop) {
                slot.finished = true;
                return;
            }
        } else if (slot.voice.loop && at(slot.mixed + block) >= length) {
            // Up to the wrap, then on from the clip's start.
            block = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((length - from) / perFrame)));
            block = std::min(block, frames - done);
        }
        if (slot.voice.loop && from >= length) {
            // A block that would cross the end is cut at the first output frame at or past it.
            // With 0.01 s left at speed 2 on a 44100 Hz device that is 221 frames, 220.5 rounded
            // up, and the overshoot of 1/44100 s becomes the new start.
            const double wrapped = std::fmod(from, length);
            stretcher.Seek(wrapped);
            // Re-anchored at the wrap, so the position keeps no error from before it.
            slot.startFrame = wrapped * clip.Frequency();
            slot.mixed = 0;
            continue;
        }
        const std::span<float> piece(_block.data(), static_cast<size_t>(block * _channels));
        stretcher.Render(piece, gain);
        float* o = out.data() + done * _channels;
        for (size_t i = 0; i < piece.size(); ++i) o[i] += piece[i];
        slot.mixed += block;
        done += block;
    }
}

}  // namespace bopper
