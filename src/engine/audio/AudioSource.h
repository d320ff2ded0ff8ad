// AudioSource: plays one clip on its scene object — play, stop, pause and resume, volume, loop
// and mute — with a playback position that follows the audio device's clock (the headless one
// moves exactly one frame per frame), so it can serve as a song clock.
//
// Its bus (music, voice or effects) scales it by that bus's volume in the AudioSystem, so a
// player's volume settings reach every source of a kind at once.
//
// Holds: the clip it plays (shared with the song's assets) and the AudioSystem of its engine,
// found when it wakes. Position: the seconds it was started or set at plus the device ticks that
// have passed while it played, divided by the tick rate once, so frame n after Play reads n / fps
// exactly on the headless platform. On a device that counts the frames it mixes (a sound card),
// each run (Play, UnPause, SetTime, SetSpeed, the end of the global pause) counts from the moment
// its first frame is heard, which the mixer notes: until then the position holds where the run
// starts, so the song's time 0 is when its first frame plays, whatever the device's buffer. A non-looping source stops at its clip's end with the
// position at the end; a looping one wraps. Changing `clip` stops it; disabling it stops it.
//
// Speed: a source may play faster or slower than recorded, keeping its pitch (time-stretched) or
// not (the pitch moving with the speed). Its position then moves on at that speed, so a song clock
// read from it runs at the speed too.
#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace bopper {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // 0 to 1 (the mixer clamps).
    float volume = 1.0f;
    bool loop = false;
    // Silent, but the position moves on.
    bool mute = false;
    // Which of the system's volumes scales it.
    AudioBus bus = AudioBus::Effects;

    ~AudioSource() override;

    // From the beginning of `clip`, whatever the state. Without a clip, or disabled, or inactive:
    // a warning and nothing changes.
    void Play();
    // Stopped at position 0.
    void Stop();
    // A playing source stands still where it is; otherwise nothing.
    void Pause();
    // A paused source goes on from where it stood; otherwise nothing.
    void UnPause();

    // Playing (neither paused, stopped nor at its end). The global pause leaves it true.
    bool isPlaying() const;
    // The playback position in seconds.
    float time() const { return static_cast<float>(PlaybackPosition()); }
    double PlaybackPosition() const;
    // The playback speed, above 0 (anything else is refused with a warning); 1 plays the clip as
    // recorded. With `preservePitch` the tempo changes and the pitch stays. A playing source goes
    // on at the new speed from where it stands.
    void SetSpeed(double speed, bool preservePitch = true);
    double Speed() const { return _speed; }
    bool PreservesPitch() const { return _preservePitch; }

    // Moves the position to `seconds`, clamped to the clip's length (NaN counts as 0); a playing
    // source goes on from there. Without a clip it stays at 0.
    void SetTime(double seconds);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    struct Reading {
        State state;
        double position;
    };

    // What the clock says now, without changing anything.
    Reading Evaluate() const;
    // Writes the reading back: a clip end stops it, a wrap or a changed clip re-anchors it.
    void Settle();
    // Ticks played since the anchor.
    double Elapsed() const;
    // The anchor plus the time played, before any wrap or end.
    double Unwrapped() const;
    double Now() const;
    void Anchor(double position);
    // The run just begun counts from when its first frame is heard (on a device that says so).
    void AwaitSound();
    // The audible tick the current run counts from, if known yet.
    bool RunStart(double& from) const;
    bool FindSystem();
    // The system goes first: the position freezes where it stands.
    void Detach();

    AudioSystem* _system = nullptr;
    std::size_t _slot = 0;
    State _state = State::Stopped;
    std::shared_ptr<AudioClip> _playing;  // the clip Play started; a different `clip` means stopped
    double _start = 0.0;       // seconds at the anchor
    double _played = 0.0;      // ticks played from the anchor up to the last pause
    double _runFrom = 0.0;     // audible tick at which the current run began
    bool _fromSound = false;   // the run counts from its first heard frame, not from _runFrom's setting
    bool _runKnown = false;    // ... and _runFrom holds that frame's tick
    std::uint64_t _generation = 0;
    double _speed = 1.0;
    bool _preservePitch = true;
};

}  // namespace bopper
