// AudioSource: the play state and the position measured from the audio system's frame clock.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {

// Works out where a clip stands from the audio system's tick clock. The position is an anchor in
// seconds plus the ticks played since, scaled by the speed. Play, Stop, SetSpeed and SetTime set a
// new anchor and raise `_generation`, on which the mixer restarts its voice at that position.
// Evaluate reads the state without changing it; Settle writes it back, both in the calls that
// build on it and in the system's Update. Without a system the clock reads 0 and the position
// stands still.
AudioSource::~AudioSource() {
    if (_system) _system->Unregister(*this);
}

void AudioSource::Awake() { FindSystem(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (_system) _system->Unregister(*this);
}

bool AudioSource::FindSystem() {
    if (!_system) {
        if (AudioSystem* system = AudioSystem::Of(GetEngine())) system->Register(*this);
    }
    return _system != nullptr;
}

void AudioSource::Detach() {
    Settle();
    // Read before the system is dropped: afterwards the clock reads 0 and the tick rate counts as
    // 1, which would give another position.
    const double position = Unwrapped();
    _system = nullptr;
    _start = position;
    _played = _runFrom = 0.0;
}

double AudioSource::Now() const { return _system ? _system->Now() : 0.0; }

double AudioSource::Elapsed() const {
    if (_state != State::Playing) return _played;
    if (!_fromSound) return _played + (Now() - _runFrom);
    // Counted from the run's first heard frame; nothing before it.
    double from = 0.0;
    if (!RunStart(from)) return _played;
    return _played + std::max(0.0, Now() - from);
}

bool AudioSource::RunStart(double& from) const {
    if (!_fromSound || _runKnown) {
        from = _runFrom;
        return true;
    }
    return _system && _system->SoundedAt(_slot, _generation, from);
}

void AudioSource::AwaitSound() {
    _fromSound = _system && _system->Device().CountsMixedFrames();
    _runKnown = false;
}

// One division of a whole number of ticks: exact n / fps on the headless platform (times the
// speed, which at 1 changes nothing).
double AudioSource::Unwrapped() const {
    return _start + _speed * (Elapsed() / (_system ? _system->TickRate() : 1.0));
}

void AudioSource::Anchor(double position) {
    _start = position;
    _played = 0.0;
    _runFrom = Now();
    _fromSound = false;
}

AudioSource::Reading AudioSource::Evaluate() const {
    if (clip != _playing) return {State::Stopped, 0.0};
    if (_state == State::Stopped || !_playing) return {State::Stopped, _start};
    const double position = Unwrapped();
    const double length = _playing->Length();
    if (position < length) return {_state, position};
    // A loop of 3 s at 7.5 s reads 1.5 s. The length test keeps the remainder from becoming NaN on
    // an empty clip.
    if (loop && length > 0.0) return {_state, std::fmod(position, length)};
    return {State::Stopped, length};
}

void AudioSource::Settle() {
    if (_fromSound && !_runKnown && _state == State::Playing) _runKnown = RunStart(_runFrom);
    const Reading now = Evaluate();
    if (clip != _playing || now.state != _state) {
        _state = now.state;
        _playing = clip;
        Anchor(now.position);
        return;
    }
    // A wrap re-anchors, so a later change of `loop` goes on from the wrapped position.
    if (_state == State::Playing && Unwrapped() >= _playing->Length()) Anchor(now.position);
}

void AudioSource::Play() {
    const std::string name = GetSceneObject().Name();
    if (!clip) {
        Log::Warning("[AudioSource] | Play | '" + name + "' has no clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource] | Play | '" + name + "' is disabled or inactive");
        return;
    }
    if (!FindSystem())
        Log::Warning("[AudioSource] | Play | no AudioSystem runs for this engine; '" + name +
                     "' is silent and its position does not move");
    _playing = clip;
    _state = State::Playing;
    Anchor(0.0);
    ++_generation;
    AwaitSound();
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _playing = clip;
    Anchor(0.0);
    ++_generation;
}

void AudioSource::Pause() {
    Settle();
    if (_state != State::Playing) return;
    _played = Elapsed();
    _fromSound = false;
    _state = State::Paused;
}

void AudioSource::UnPause() {
    Settle();
    if (_state != State::Paused) return;
    _runFrom = Now();
    _state = State::Playing;
    ++_generation;
    AwaitSound();
}

bool AudioSource::isPlaying() const { return Evaluate().state == State::Playing; }

double AudioSource::PlaybackPosition() const { return Evaluate().position; }

void AudioSource::SetSpeed(double speed, bool preservePitch) {
    if (!(speed > 0.0) || !std::isfinite(speed)) {
        Log::Warning("[AudioSource] | SetSpeed | '" + GetSceneObject().Name() + "' refused a speed of " +
                     std::to_string(speed));
        return;
    }
    if (speed == _speed && preservePitch == _preservePitch) return;
    Settle();
    // Re-timed where it stands, so the position does not jump.
    const Reading now = Evaluate();
    Anchor(now.position);
    _speed = speed;
    _preservePitch = preservePitch;
    ++_generation;
    if (_state == State::Playing) AwaitSound();
}

void AudioSource::SetTime(double seconds) {
    Settle();
    const double length = _playing ? _playing->Length() : 0.0;
    Anchor(std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length));
    ++_generation;
    if (_state == State::Playing) AwaitSound();
}

}  // namespace bopper
