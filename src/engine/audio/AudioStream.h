// AudioStream: a sound the mixer pulls as it plays rather than a clip it reads — a player that
// renders its own output (a time-stretched song, for instance). The audio system adds each stream
// it carries into the device's output at the stream's bus volume, and holds them still and silent
// during the global pause.
//
// Threads: Render runs on the device's output thread (or in whoever pulls the mixer offline) and
// must not allocate or block for long; OnAudioSystemEnded runs on the game thread.
#pragma once

#include <span>

namespace bopper {

class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Overwrites `out` (interleaved, the device's rate and channel count, whole frames) with the
    // stream's next sound. Never called with more than AudioMixer::kStreamBlockFrames frames.
    virtual void Render(std::span<float> out) = 0;

    // The audio system the stream was added to is ending: after this the stream is never pulled
    // again and must not call that system. Not called for a stream removed before.
    virtual void OnAudioSystemEnded() {}
};

}  // namespace bopper
