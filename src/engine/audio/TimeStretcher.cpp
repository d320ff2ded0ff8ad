// TimeStretcher: Rubber Band fed block by block from the clip, its start delay dropped after each
// seek, its output mapped to the device's channels; plain resampling reads the clip directly.
#include "engine/audio/TimeStretcher.h"

#include "engine/audio/AudioClip.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {
using RubberBand::RubberBandStretcher;

// The library takes up to this many channels; a clip with more plays its first ones.
constexpr int kMaxChannels = 16;
// Seconds by which a stretched onset comes early per unit of (1 / speed - 1) when slowed.
constexpr double kSlowLead = 0.006;

// Real time (the ratio can change while playing and nothing allocates after construction), the
// finer engine, which keeps a click's onset within a few milliseconds of its place at every practice
// speed where SoundTouch's overlapping sequences moved it by tens; the channels kept in step.
constexpr RubberBandStretcher::Options kOptions = RubberBandStretcher::OptionProcessRealTime |
                                                  RubberBandStretcher::OptionEngineFiner |
                                                  RubberBandStretcher::OptionChannelsTogether;
}  // namespace

TimeStretcher::TimeStretcher(int outFrequency, int outChannels, int blockFrames)
    : _outFrequency(outFrequency > 0 ? outFrequency : 44100),
      _outChannels(outChannels > 0 ? outChannels : 2),
      _blockFrames(std::max(blockFrames, 64)) {}

TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = std::move(clip);
    _position = 0.0;
    _resampled = 0;
    if (!_clip || _clip->Frequency() < 1 || _clip->Channels() < 1) {
        _clip.reset();
        return;
    }
    const int channels = std::min(_clip->Channels(), kMaxChannels);
    if (_stretch && channels == _channels) {
        // Another clip of as many channels (the next song) keeps the library's stretcher.
        Configure();
        Restart();
        return;
    }
    _channels = channels;
    // The library runs at the device's rate on the clip resampled to it: at a clip's lower rate (the
    // songs' 22050 Hz) its windows last twice as long and a click's onset wanders by twice as much.
    _stretch = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(_outFrequency),
                                                     static_cast<std::size_t>(_channels), kOptions);
    _stretch->setMaxProcessSize(static_cast<std::size_t>(_blockFrames));
    const auto block = static_cast<std::size_t>(_blockFrames);
    _in.assign(block * _channels, 0.0f);
    _out.assign(block * _channels, 0.0f);
    _inPointers.resize(_channels);
    _outPointers.resize(_channels);
    for (int c = 0; c < _channels; ++c) {
        _inPointers[c] = _in.data() + c * block;
        _outPointers[c] = _out.data() + c * block;
    }
    Configure();
    Restart();
}

void TimeStretcher::SetSpeed(double speed, bool preservePitch) {
    if (!(speed > 0.0) || !std::isfinite(speed)) speed = 1.0;
    if (speed == _speed && preservePitch == _preservePitch) return;
    _speed = speed;
    _preservePitch = preservePitch;
    Configure();
}

void TimeStretcher::Seek(double seconds) {
    if (!_clip) return;
    _position = std::clamp(seconds, 0.0, _clip->Length());
    if (!(_position >= 0.0)) _position = 0.0;
    _resampled = 0;
    if (_stretch) Restart();
}

void TimeStretcher::Configure() {
    if (!_stretch) return;
    _stretch->setTimeRatio(1.0 / _speed);
    // Slowed, the stretched onsets come early by about this much (measured by bench/StretchMeasure
    // on clicks: 6 ms at 0.5x, 2 ms at 0.75x, none when sped up); reading that much earlier puts them back.
    _lead = kSlowLead * std::max(0.0, 1.0 / _speed - 1.0);
}

void TimeStretcher::Restart() {
    _stretch->reset();
    // The library asks for this much input before the sound that is to be heard first, and its
    // output runs this far behind: reading that much earlier and dropping that much output puts
    // the clip's `_position` at the first frame rendered.
    _readFrame = std::llround((_position - _lead * _speed) * _outFrequency) -
                 static_cast<std::int64_t>(_stretch->getPreferredStartPad());
    _drop = static_cast<std::int64_t>(_stretch->getStartDelay());
}

void TimeStretcher::Feed() {
    const auto block = static_cast<std::size_t>(_blockFrames);
    const std::size_t want = std::clamp<std::size_t>(_stretch->getSamplesRequired(), 1, block);
    const std::int64_t clipFrames = _clip->HasSamples() ? _clip->FrameCount() : 0;
    const int clipChannels = _clip->Channels();
    const float* samples = _clip->Samples().data();
    // The clip resampled (linearly, as the mixer plays it at 1x) to the device's rate.
    const double step = static_cast<double>(_clip->Frequency()) / _outFrequency;
    for (std::size_t f = 0; f < want; ++f) {
        const double at = static_cast<double>(_readFrame + static_cast<std::int64_t>(f)) * step;
        const auto i0 = static_cast<std::int64_t>(std::floor(at));
        const auto frac = static_cast<float>(at - static_cast<double>(i0));
        for (int c = 0; c < _channels; ++c) {
            const float a = i0 >= 0 && i0 < clipFrames ? samples[i0 * clipChannels + c] : 0.0f;
            const float b = i0 + 1 >= 0 && i0 + 1 < clipFrames ? samples[(i0 + 1) * clipChannels + c] : 0.0f;
            _inPointers[c][f] = a + (b - a) * frac;
        }
    }
    _readFrame += static_cast<std::int64_t>(want);
    _stretch->process(_inPointers.data(), want, false);
}

void TimeStretcher::Render(std::span<float> out, float gain) {
    if (!_clip || !_clip->HasSamples()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    if (_preservePitch) RenderStretched(out, gain);
    else RenderResampled(out, gain);
}

void TimeStretcher::RenderStretched(std::span<float> out, float gain) {
    const auto frames = static_cast<std::int64_t>(out.size()) / _outChannels;
    const auto block = static_cast<std::int64_t>(_blockFrames);
    std::int64_t done = 0;
    // Feeds in a row without output mean the library is still filling; the bound keeps a faulty
    // setting from spinning the output thread.
    int idle = 0;
    while (done < frames && idle < 256) {
        const int available = _stretch->available();
        if (available <= 0) {
            Feed();
            ++idle;
            continue;
        }
        idle = 0;
        if (_drop > 0) {
            _drop -= static_cast<std::int64_t>(
                _stretch->retrieve(_outPointers.data(), static_cast<std::size_t>(std::min<std::int64_t>({available, _drop, block}))));
            continue;
        }
        const auto got = static_cast<std::int64_t>(
            _stretch->retrieve(_outPointers.data(), static_cast<std::size_t>(std::min<std::int64_t>({available, block, frames - done}))));
        for (std::int64_t f = 0; f < got; ++f) {
            float* dst = out.data() + (done + f) * _outChannels;
            for (int c = 0; c < _outChannels; ++c) dst[c] = gain * _outPointers[std::min(c, _channels - 1)][f];
        }
        done += got;
    }
    std::fill(out.begin() + done * _outChannels, out.begin() + frames * _outChannels, 0.0f);
}

void TimeStretcher::RenderResampled(std::span<float> out, float gain) {
    const AudioClip& clip = *_clip;
    const auto frames = static_cast<std::int64_t>(out.size()) / _outChannels;
    const std::int64_t clipFrames = clip.FrameCount();
    const int clipChannels = clip.Channels();
    const float* samples = clip.Samples().data();
    const double start = _position * clip.Frequency();
    const double step = _speed * clip.Frequency() / _outFrequency;
    for (std::int64_t i = 0; i < frames; ++i) {
        float* dst = out.data() + i * _outChannels;
        // Computed afresh from the count of frames rendered, so no error builds up.
        const double at = start + static_cast<double>(_resampled + i) * step;
        const auto i0 = static_cast<std::int64_t>(at);
        if (i0 >= clipFrames) {
            std::fill(dst, dst + _outChannels, 0.0f);
            continue;
        }
        const std::int64_t i1 = std::min(i0 + 1, clipFrames - 1);
        const auto frac = static_cast<float>(at - static_cast<double>(i0));
        for (int c = 0; c < _outChannels; ++c) {
            const int k = std::min(c, _channels - 1);
            const float a = samples[i0 * clipChannels + k], b = samples[i1 * clipChannels + k];
            dst[c] = gain * (a + (b - a) * frac);
        }
    }
    _resampled += frames;
}

}  // namespace bopper
