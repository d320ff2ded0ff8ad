// TimeStretcher: renders a clip from a read position at a playback speed, either keeping the pitch
// (time-stretching) or not (plain resampling, the pitch moving with the speed), converted to the
// output's rate and channel count. Built on SoundTouch; every buffer is made when the stretcher is,
// and the library's own buffers reach their working size when a clip is set, so rendering in steady
// state allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace soundtouch {
class SoundTouch;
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

    // The clip to render from (nullptr: silence), read from its start.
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
    // Hands the library its next block of clip frames (zeros past the end).
    void Feed();
    // The clip frame to read from so that the sound heard starts at `seconds`; before 0 when the
    // stretch's lead reaches back past the clip's start.
    std::int64_t ReadFrameFor(double seconds) const;

    int _outFrequency;
    int _outChannels;
    int _blockFrames;
    std::unique_ptr<soundtouch::SoundTouch> _touch;
    std::shared_ptr<const AudioClip> _clip;
    int _channels = 1;  // the clip's, as handed to the library
    double _speed = 1.0;
    bool _preservePitch = false;
    std::int64_t _readFrame = 0;
    double _lead = 0.0;  // clip seconds by which the stretched sound runs ahead of the read
    std::vector<float> _in;   // one block in the clip's channels
    std::vector<float> _out;  // one block received, in the clip's channels
};

}  // namespace bopper
