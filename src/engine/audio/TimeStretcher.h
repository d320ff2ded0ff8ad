// TimeStretcher: renders a clip from a read position at a playback speed, either keeping the pitch
// (time-stretching) or not (plain resampling, the pitch moving with the speed), converted to the
// output's rate and channel count. The stretch is Rubber Band's finer (R3) engine in real time on
// the clip resampled to the output's rate, chosen by measurement (bench/StretchMeasure.cpp): every
// click's onset is heard within a few milliseconds of the read position at 0.5x to 1.5x, and from
// 0.75x to 1.25x a 5 ms click lasts at most a few milliseconds longer. Every buffer is made when the clip is set, so rendering and seeking
// allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

namespace bopper {

class AudioClip;

class TimeStretcher {
public:
    // The output format; `blockFrames` (at least 64) is the largest piece moved through the library
    // at once. A frequency or channel count below 1 counts as 44100 Hz, stereo.
    TimeStretcher(int outFrequency, int outChannels, int blockFrames);
    ~TimeStretcher();
    TimeStretcher(const TimeStretcher&) = delete;
    TimeStretcher& operator=(const TimeStretcher&) = delete;

    // The clip to render from (nullptr: silence), read from its start. Makes the library's
    // stretcher for the clip's channel count, unless the last clip had as many (here, on the
    // game's thread, never while rendering).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // Speed above 0 (anything else counts as 1). preservePitch: the tempo changes and the pitch stays.
    void SetSpeed(double speed, bool preservePitch);
    // Reads on from `seconds` into the clip (clamped to it); what was in flight is dropped. With the
    // pitch kept, the sound heard is lined up with `seconds` to within a few milliseconds.
    void Seek(double seconds);

    // Overwrites `out` (interleaved, whole output frames) with the next sound, scaled by `gain`;
    // past the clip's end it is silence.
    void Render(std::span<float> out, float gain);

private:
    void Configure();
    // Starts the stretch afresh at `_position` seconds into the clip.
    void Restart();
    // Hands the library its next input: the clip from the read position, resampled to the output's
    // rate (zeros outside the clip).
    void Feed();
    void RenderStretched(std::span<float> out, float gain);
    void RenderResampled(std::span<float> out, float gain);

    int _outFrequency;
    int _outChannels;
    int _blockFrames;
    std::unique_ptr<RubberBand::RubberBandStretcher> _stretch;
    std::shared_ptr<const AudioClip> _clip;
    int _channels = 1;  // the clip's, as handed to the library
    double _speed = 1.0;
    bool _preservePitch = false;
    double _position = 0.0;       // clip seconds at the last seek
    double _lead = 0.0;           // output seconds by which the stretched sound runs early
    std::int64_t _readFrame = 0;  // the next frame handed to the library, at the device's rate
    std::int64_t _drop = 0;       // output frames still to throw away: the library's start delay
    std::int64_t _resampled = 0;  // output frames rendered since the seek, without the pitch kept
    std::vector<float> _in;   // one block per channel, the library's input
    std::vector<float> _out;  // one block per channel, the library's output
    std::vector<float*> _inPointers, _outPointers;
};

}  // namespace bopper
