// TimeStretcher: SoundTouch fed block by block from the clip, its output mapped to the device's channels.
#include "engine/audio/TimeStretcher.h"

#include "engine/audio/AudioClip.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bopper {
namespace {
// The library takes up to this many channels; a clip with more plays its first ones.
constexpr int kMaxChannels = 16;
}  // namespace

TimeStretcher::TimeStretcher(int outFrequency, int outChannels, int blockFrames)
    : _outFrequency(outFrequency > 0 ? outFrequency : 44100),
      _outChannels(outChannels > 0 ? outChannels : 2),
      _blockFrames(std::max(blockFrames, 64)),
      _touch(std::make_unique<soundtouch::SoundTouch>()),
      _in(static_cast<std::size_t>(_blockFrames) * kMaxChannels),
      _out(static_cast<std::size_t>(_blockFrames) * kMaxChannels) {
    Configure();
}

TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = std::move(clip);
    _readFrame = 0;
    Configure();
    // Run a second of sound through once so that the library's buffers grow now, not while playing.
    for (int i = 0; i * _blockFrames < _outFrequency; ++i) {
        Feed();
        while (_touch->receiveSamples(_out.data(), static_cast<unsigned>(_blockFrames)) > 0) {
        }
    }
    _touch->clear();
    _readFrame = ReadFrameFor(0.0);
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
    if (!(seconds > 0.0)) seconds = 0.0;
    _readFrame = ReadFrameFor(seconds);
    _touch->clear();
}

std::int64_t TimeStretcher::ReadFrameFor(double seconds) const {
    if (!_clip) return 0;
    const auto frame = static_cast<std::int64_t>(std::llround((seconds - _lead) * _clip->Frequency()));
    return std::min(frame, _clip->FrameCount());
}

void TimeStretcher::Configure() {
    const int clipChannels = _clip && _clip->Channels() > 0 ? _clip->Channels() : _outChannels;
    const double clipFrequency = _clip && _clip->Frequency() > 0 ? _clip->Frequency() : _outFrequency;
    const int channels = std::min(clipChannels, kMaxChannels);
    if (channels != _channels) {
        _channels = channels;
        _touch->setChannels(static_cast<unsigned>(_channels));
    }
    _touch->setSampleRate(static_cast<unsigned>(clipFrequency));
    // The rate carries the clip-to-device conversion; with the pitch free it carries the speed too.
    const double convert = clipFrequency / _outFrequency;
    if (_preservePitch) {
        _touch->setTempo(_speed);
        _touch->setRate(convert);
        // Stretching moves the sound against the read position by about half an output sequence
        // and half an overlap, in the direction of the tempo change (measured: at 0.5x the sound
        // came ~45 ms early); reading that much earlier (slower) or later (faster) puts it back.
        const double sequence = _touch->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) / clipFrequency;
        const double overlap = _touch->getSetting(SETTING_OVERLAP_MS) / 1000.0;
        _lead = (1.0 - _speed) * (sequence + overlap) / 2.0;
    } else {
        _touch->setTempo(1.0);
        _touch->setRate(_speed * convert);
        _lead = 0.0;
    }
}

void TimeStretcher::Feed() {
    const auto block = static_cast<std::size_t>(_blockFrames) * _channels;
    std::fill_n(_in.begin(), block, 0.0f);
    // A read before the clip's start (the lead of a slowed sound) is silence up to it.
    const std::int64_t first = std::max<std::int64_t>(0, -_readFrame);
    if (_clip && _clip->HasSamples() && _readFrame < _clip->FrameCount() && first < _blockFrames) {
        const int clipChannels = _clip->Channels();
        const std::int64_t frames = std::min<std::int64_t>(_blockFrames, _clip->FrameCount() - _readFrame);
        const float* samples = _clip->Samples().data();
        for (std::int64_t f = first; f < frames; ++f) {
            const float* src = samples + (_readFrame + f) * clipChannels;
            for (int c = 0; c < _channels; ++c) _in[f * _channels + c] = src[c];
        }
    }
    if (_clip) _readFrame = std::min(_readFrame + _blockFrames, _clip->FrameCount());
    _touch->putSamples(_in.data(), static_cast<unsigned>(_blockFrames));
}

void TimeStretcher::Render(std::span<float> out, float gain) {
    const auto frames = static_cast<std::int64_t>(out.size()) / _outChannels;
    std::int64_t done = 0;
    // A few empty receives in a row mean the library is still filling; the bound keeps a faulty
    // setting from spinning the output thread.
    int idle = 0;
    while (done < frames && idle < 64) {
        const auto want = static_cast<unsigned>(std::min<std::int64_t>(frames - done, _blockFrames));
        const unsigned got = _touch->receiveSamples(_out.data(), want);
        if (got == 0) {
            Feed();
            ++idle;
            continue;
        }
        idle = 0;
        for (unsigned f = 0; f < got; ++f) {
            float* dst = out.data() + (done + f) * _outChannels;
            const float* src = _out.data() + static_cast<std::size_t>(f) * _channels;
            for (int c = 0; c < _outChannels; ++c) dst[c] = gain * src[_channels == 1 ? 0 : std::min(c, _channels - 1)];
        }
        done += got;
    }
    std::fill(out.begin() + done * _outChannels, out.begin() + frames * _outChannels, 0.0f);
}

}  // namespace bopper
