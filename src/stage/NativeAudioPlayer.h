// NativeAudioPlayer: the game's one streaming music player with a changeable speed (keeping the
// pitch or not), volume and position, on the engine's audio. It stands behind the static SP
// facade and offers the calls that facade binds: open and close a file, play and pause, seek,
// volume, speed and pitch mode, background and foreground, and a log callback.
//
// Holds: the AudioSystem whose clock it follows and the clip of the open file, rendered through a
// TimeStretcher made at Init2. Position: the seconds it was played, sought or re-timed at, plus
// the speed times the device seconds heard since, so it follows the sound card and, headless, the
// engine's virtual frame clock exactly. Opening decodes the whole file at once, so the open is
// finished (ready or failed) when OpenFile returns.
//
// Heard: the player is a stream of the audio system on the music bus, so the device pulls Render
// and the music volume and the global pause apply to it as to the match's sources. Made and let
// go with a scene object or a process-wide facade, it may outlive the engine's audio: when the
// audio system ends, the player stops being pulled, its clock stands still where it was and every
// call keeps working silently.
//
// Threads: Render runs on the output thread (or is pulled offline); every other call is the game
// thread's. One lock between them; Render allocates nothing.
#pragma once

#include "engine/audio/AudioStream.h"
#include "engine/audio/TimeStretcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace bopper {

class AudioClip;
class AudioSystem;

class NativeAudioPlayer final : public AudioStream {
public:
    using LogFunc = std::function<void(const std::string&)>;

    explicit NativeAudioPlayer(AudioSystem& audio);
    ~NativeAudioPlayer() override;
    NativeAudioPlayer(const NativeAudioPlayer&) = delete;
    NativeAudioPlayer& operator=(const NativeAudioPlayer&) = delete;

    // Where its verbose lines go; VerboseLog turns them on.
    void SetLogFunc(LogFunc log);
    void VerboseLog();
    // The output's requested rate and buffer size. The engine's device fixes the rate actually
    // rendered; the buffer size bounds the stretcher's blocks. Before Init2 nothing opens.
    void Init2(int sampleRate, int bufferSize);

    // Replaces the open file; paused at 0. A file that cannot be decoded leaves the player failed.
    void OpenFile(const std::string& path);
    void CloseFile();
    void SetVolume(float volume);
    void SetPreservePitch(bool preservePitch);
    // Above 0; anything else is refused with a warning.
    void SetPlayingSpeed(float speed);
    float GetDuration() const;
    bool IsFileOpenOK() const { return _state == State::Open; }
    bool IsOpeningFile() const { return _state == State::Opening; }
    bool IsOpenFileError() const { return _state == State::Failed; }
    bool IsPlaying();
    float GetPlayingPosition();
    void Seek(float seconds);
    void OnBackground();
    void OnForeground();
    void Play();
    void Pause();
    void TogglePlayPause();
    void SetPlayPause(bool play);

    // What was last sent, for whoever shows it.
    float Volume() const { return _volume; }
    float Speed() const { return _speed; }
    bool PreservePitch() const { return _preservePitch; }
    int SampleRate() const { return _sampleRate; }
    int BufferSize() const { return _bufferSize; }

    // Output thread: overwrites `out` (interleaved at the device's rate and channels) with the
    // player's sound; silence while nothing plays.
    void Render(std::span<float> out) override;
    void OnAudioSystemEnded() override;
    // The audio system it plays on; null once that has ended.
    AudioSystem* Audio() const { return _audio; }

private:
    enum class State { Closed, Opening, Open, Failed };

    double Now() const;  // device seconds heard
    // The position now, ending the play at the clip's end.
    double Position();
    void Anchor(double position);
    void Verbose(const std::string& line);

    AudioSystem* _audio;
    int _outFrequency;
    int _outChannels;
    double _endedAt = 0.0;  // device seconds heard when the audio system ended
    std::mutex _mutex;  // between the game thread's calls and Render
    LogFunc _log;
    bool _verbose = false;
    int _sampleRate = 0;
    int _bufferSize = 0;
    std::unique_ptr<TimeStretcher> _stretcher;
    std::shared_ptr<const AudioClip> _clip;
    State _state = State::Closed;
    bool _playing = false;
    bool _background = false;
    bool _resumeOnForeground = false;
    float _volume = 1.0f;
    float _speed = 1.0f;
    bool _preservePitch = false;
    double _anchorPosition = 0.0;
    double _anchorTime = 0.0;
};

}  // namespace bopper
