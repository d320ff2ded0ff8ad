// AudioMixer: adds the playing voices and the streams into an output buffer at the device's rate
// and channel count, with volume, channel mapping and linear resampling. The audio system hands it
// the sources' state once per frame; between hand-overs each voice runs on by the samples it
// mixes, so a device thread can pull at its own pace. It notes, for each voice, the output frame
// (the device's count) at which its current generation first sounded, so that a source's position
// can count from the moment that frame is heard. Streams and stretched voices render in
// blocks of at most kStreamBlockFrames into a buffer made with the mixer. Mixing allocates
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace bopper {

class AudioClip;
class AudioStream;
class TimeStretcher;

class AudioMixer {
public:
    // What the game says about one source.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        // Seconds into the clip at which the voice starts when `generation` changes.
        double position = 0.0;
        // A new value (a play, a seek, a resume) restarts the voice at `position`; otherwise it runs on.
        std::uint64_t generation = 0;
        // Volume, 0 to 1; 0 while muted (a muted voice still moves on).
        float gain = 0.0f;
        // False: silent and holding its place (paused, stopped, global pause).
        bool playing = false;
        bool loop = false;
        // Clip seconds per second of output, above 0.
        double speed = 1.0;
        // Set: the voice is rendered through it (the pitch kept at `speed`), reconfigured at each
        // new generation on the game thread; the owner keeps it to one voice.
        std::shared_ptr<TimeStretcher> stretcher;
    };

    // The largest piece a stream is asked to render at once.
    static constexpr int kStreamBlockFrames = 1024;

    // A frequency or channel count below 1 counts as 44100 Hz, stereo.
    AudioMixer(int frequency, int channels);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }

    // Where a slot's generation first sounded: `frame` is the output frame (as numbered by the
    // puller of Mix) of its first sample, -1 while it has not been mixed playing yet.
    struct Sounded {
        std::uint64_t generation = 0;
        std::int64_t frame = -1;
    };

    // voices[i] is slot i; slots past the end fall silent. The table grows only when there are
    // more slots than ever before.
    void SetVoices(std::span<const Voice> voices);
    // Overwrites `out` (interleaved, out.size() / Channels() whole frames) with the sum of the
    // playing voices, unclipped, and moves them on by that many frames. A non-looping voice
    // that reaches its clip's end falls silent until its next generation. `firstFrame`: the
    // output frame number of out's first frame (a device's count of frames handed over); without
    // it the mixer numbers its output itself, on from the last call.
    void Mix(std::span<float> out, std::int64_t firstFrame);
    void Mix(std::span<float> out);
    // What an output device hands over: Mix(out, firstFrame), then each sample clipped to [-1, 1]
    // (NaN as 0); returns the largest magnitude left (a level meter).
    float MixClipped(std::span<float> out, std::int64_t firstFrame);
    // `mixer` if it renders `frequency` Hz and `channels` channels; otherwise an error naming `who`
    // (silence follows) and nullptr. nullptr stays nullptr.
    static AudioMixer* CheckedFor(AudioMixer* mixer, int frequency, int channels, const char* who);
    // out[i] = where slot i's generation first sounded, for the slots there are (the rest {0, -1}).
    void CopySounded(std::span<Sounded> out);

    // Streams, pulled in the order added. Adding one already there changes nothing; a stream is
    // silent until its first SetStream. Removing waits for a mix in progress, so once it returns
    // the stream is never pulled again.
    void AddStream(AudioStream& stream);
    void RemoveStream(AudioStream& stream);
    // The stream's volume (0 to 1) and whether it plays; a stream that does not play is not
    // pulled, so it holds its place.
    void SetStream(AudioStream& stream, float gain, bool playing);
    bool HasStream(const AudioStream& stream);

private:
    struct StreamSlot {
        AudioStream* stream = nullptr;
        float gain = 0.0f;
        bool playing = false;
    };

    struct Slot {
        Voice voice;
        std::uint64_t generation = ~std::uint64_t{0};
        double startFrame = 0.0;  // in clip frames
        std::int64_t mixed = 0;   // output frames mixed since the start
        std::int64_t soundedFrom = -1;  // output frame of the generation's first sample
        bool finished = false;
        const AudioClip* stretchClip = nullptr;  // the clip the stretcher was given
    };
    void MixSlot(Slot& slot, std::span<float> out, std::int64_t frames) const;
    void MixStretched(Slot& slot, std::span<float> out, std::int64_t frames);

    int _frequency;
    int _channels;
    std::mutex _mutex;  // between the game's hand-over and a device thread's pull
    std::vector<Slot> _slots;
    std::vector<StreamSlot> _streams;
    std::vector<float> _block;  // one block of a stream's or a stretched voice's output
    std::int64_t _nextFrame = 0;  // the output frame number after the last mix
};

}  // namespace bopper
