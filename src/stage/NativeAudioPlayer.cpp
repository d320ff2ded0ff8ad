// NativeAudioPlayer: the clip decoded whole, rendered through the stretcher, timed by the device's clock.
#include "stage/NativeAudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Keeps two views of one playing clip: game-thread calls move an anchor (a position and the device
// time it was set at), while the output thread pulls samples from the stretcher. Position() works
// from the anchor and never asks the stretcher, so a jump has to move both, as Seek and Play do.
// Init2 must come before OpenFile, and Play acts only once a file has opened. The mutex covers the
// state Render reads.
NativeAudioPlayer::NativeAudioPlayer(AudioSystem& audio)
    : _audio(&audio), _outFrequency(audio.Mixer().Frequency()), _outChannels(audio.Mixer().Channels()) {
    audio.AddStream(*this, AudioBus::Music);
}

NativeAudioPlayer::~NativeAudioPlayer() {
    // _audio is null once the audio system has ended, so nothing is removed from a system that is
    // gone.
    if (_audio) _audio->RemoveStream(*this);
}

void NativeAudioPlayer::OnAudioSystemEnded() {
    // Read before _audio is cleared: with a null _audio, Now() returns _endedAt itself.
    _endedAt = Now();
    _audio = nullptr;
}

void NativeAudioPlayer::SetLogFunc(LogFunc log) { _log = std::move(log); }

void NativeAudioPlayer::VerboseLog() { _verbose = true; }

void NativeAudioPlayer::Verbose(const std::string& line) {
    if (_verbose && _log) _log(line);
}

void NativeAudioPlayer::Init2(int sampleRate, int bufferSize) {
    _sampleRate = sampleRate;
    _bufferSize = bufferSize > 0 ? bufferSize : 512;
    // Built before the lock is taken, so Render does not wait for the construction.
    auto stretcher = std::make_unique<TimeStretcher>(_outFrequency, _outChannels, _bufferSize);
    stretcher->SetSpeed(_speed, _preservePitch);
    std::lock_guard lock(_mutex);
    _stretcher = std::move(stretcher);
    Verbose("Init2 " + std::to_string(sampleRate) + " " + std::to_string(bufferSize));
}

double NativeAudioPlayer::Now() const { return _audio ? _audio->Now() / _audio->TickRate() : _endedAt; }

// Reading can change state: at the clip's end it takes _mutex to stop the play. Callers must
// therefore not hold the mutex, which is not recursive.
double NativeAudioPlayer::Position() {
    if (!_clip) return 0.0;
    const double length = _clip->Length();
    if (!_playing) return std::min(_anchorPosition, length);
    // Anchored at 10 s with speed 1.5, 4 device seconds later this gives 10 + 1.5 * 4 = 16 s.
    const double position = _anchorPosition + _speed * (Now() - _anchorTime);
    if (position < length) return position;
    // The end: stopped there, as a file that has played out.
    std::lock_guard lock(_mutex);
    _playing = false;
    _anchorPosition = length;
    return length;
}

void NativeAudioPlayer::Anchor(double position) {
    _anchorPosition = position;
    _anchorTime = Now();
}

void NativeAudioPlayer::OpenFile(const std::string& path) {
    if (!_stretcher) {
        Log::Error("[NativeAudioPlayer] | OpenFile | not initialised; " + path + " is not opened");
        return;
    }
    {
        // Playing stops first and the lock is then released, so Render writes silence during the
        // decoding instead of waiting for it.
        std::lock_guard lock(_mutex);
        _state = State::Opening;
        _playing = false;
    }
    std::shared_ptr<const AudioClip> clip = AudioClip::LoadFile(path);
    std::lock_guard lock(_mutex);
    _clip = clip;
    // After a failed load the clip is null, and it still replaces the previous one here.
    _stretcher->SetClip(clip);
    _anchorPosition = 0.0;
    _anchorTime = Now();
    _state = clip ? State::Open : State::Failed;
    Verbose(std::string(clip ? "OpenFile ok " : "OpenFile error ") + path);
}

void NativeAudioPlayer::CloseFile() {
    std::lock_guard lock(_mutex);
    _clip.reset();
    if (_stretcher) _stretcher->SetClip(nullptr);
    _state = State::Closed;
    _playing = false;
    _anchorPosition = 0.0;
    Verbose("CloseFile");
}

void NativeAudioPlayer::SetVolume(float volume) {
    // std::clamp would let a NaN through; infinity also becomes 0 here, not 1.
    if (!std::isfinite(volume)) volume = 0.0f;
    std::lock_guard lock(_mutex);
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void NativeAudioPlayer::SetPreservePitch(bool preservePitch) {
    std::lock_guard lock(_mutex);
    _preservePitch = preservePitch;
    if (_stretcher) _stretcher->SetSpeed(_speed, _preservePitch);
}

void NativeAudioPlayer::SetPlayingSpeed(float speed) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        Log::Warning("[NativeAudioPlayer] | SetPlayingSpeed | refused a speed of " + std::to_string(speed));
        return;
    }
    // Re-timed where it stands, so the position does not jump.
    const double position = Position();
    std::lock_guard lock(_mutex);
    // Must use the position worked out at the old speed. Anchored at 10 s, after 4 s at speed 1 it
    // stands at 14; at speed 2 it reads 16 a second later. With the old anchor it would read 10 +
    // 2 * 5 = 20.
    Anchor(position);
    _speed = speed;
    if (_stretcher) _stretcher->SetSpeed(_speed, _preservePitch);
}

float NativeAudioPlayer::GetDuration() const { return _clip ? static_cast<float>(_clip->Length()) : 0.0f; }

bool NativeAudioPlayer::IsPlaying() {
    // Called for its side effect: a clip that has run out is marked stopped before the flag is
    // read.
    Position();
    return _playing;
}

float NativeAudioPlayer::GetPlayingPosition() { return static_cast<float>(Position()); }

void NativeAudioPlayer::Seek(float seconds) {
    if (!_clip) return;
    const double position = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, _clip->Length());
    std::lock_guard lock(_mutex);
    Anchor(position);
    // A clip is set only by OpenFile, which needs a stretcher, so the pointer is not null here.
    _stretcher->Seek(position);
}

void NativeAudioPlayer::Play() {
    if (_state != State::Open) return;
    const double position = Position();
    std::lock_guard lock(_mutex);
    if (_playing) return;
    // A play from the end starts again from the beginning.
    const double from = position >= _clip->Length() ? 0.0 : position;
    // Only a restart moves the stretcher; after a pause it continues where rendering stopped.
    if (from != position) _stretcher->Seek(from);
    Anchor(from);
    _playing = true;
}

void NativeAudioPlayer::Pause() {
    const double position = Position();
    std::lock_guard lock(_mutex);
    // Stores the reached position, since a paused player reports the anchor alone.
    Anchor(position);
    _playing = false;
}

void NativeAudioPlayer::TogglePlayPause() {
    if (IsPlaying()) Pause();
    else Play();
}

void NativeAudioPlayer::SetPlayPause(bool play) {
    if (play) Play();
    else Pause();
}

void NativeAudioPlayer::OnBackground() {
    // A repeated call would find the player already paused and overwrite _resumeOnForeground with
    // false.
    if (_background) return;
    _background = true;
    _resumeOnForeground = IsPlaying();
    Pause();
    Verbose("OnBackground");
}

void NativeAudioPlayer::OnForeground() {
    if (!_background) return;
    _background = false;
    if (_resumeOnForeground) Play();
    _resumeOnForeground = false;
    Verbose("OnForeground");
}

void NativeAudioPlayer::Render(std::span<float> out) {
    std::lock_guard lock(_mutex);
    if (!_playing || !_stretcher) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    _stretcher->Render(out, _volume);
}

}  // namespace bopper
