// SP: the cache above the native player, and the forwarding calls.
#include "stage/SP.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "stage/NativeAudioPlayer.h"
#include "stage/SPNativeAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace bopper {
namespace {
// Puts a cache in front of one process-wide player. The lower-case calls clamp a value, compare it
// with the cache and send it on only if it changed, while the SP-prefixed calls go to the player
// and leave the cache as it is. Init makes or re-initialises the player, and Shutdown drops it and
// resets the cache to its defaults. The smoothed position relies on the engine's real time,
// stamped at each seek and each real read.
std::unique_ptr<NativeAudioPlayer> gNative;
Engine* gEngine = nullptr;
}  // namespace

void SP::Init(Engine& engine, bool verbose) {
    // A player whose audio has ended (its engine gone) is made anew, even on an engine at the same
    // address.
    if (gEngine != &engine || !gNative || !gNative->Audio()) {
        gNative = std::make_unique<NativeAudioPlayer>(engine.GetAudio());
        gEngine = &engine;
    }
    if (verbose) {
        // The callback is set before verbose mode is turned on, as the player writes a line only
        // when it has both; Init2 below then logs its own.
        gNative->SetLogFunc(&SP::SPLog);
        SPVerboseLog();
    }
    // The device's own output settings are read on phones; elsewhere the defaults stand.
    gNative->Init2(sampleRate, bufferSize);
}

void SP::Shutdown() {
    // The player goes first: its destructor takes it off the audio system, which must still exist
    // or have already told the player that it ended.
    gNative.reset();
    gEngine = nullptr;
    // The next component's Init makes the player anew.
    SPNativeAudio::inited = false;
    _mp3Path.reset();
    _duration = 0.0f;
    _volume = 1.0f;
    _speed = 1.0f;
    _preservePitch = false;
    _playingPosition = 0.0f;
    _ppTimeStamp = 0.0f;
}

NativeAudioPlayer* SP::Native() { return gNative.get(); }

float SP::Realtime() {
    // The engine is known alive while the player's audio is.
    if (!gEngine || !gNative || !gNative->Audio()) return 0.0f;
    return static_cast<float>(gEngine->GetTime().realtimeSinceStartup);
}

void SP::OpenAudio(const std::string& path, std::optional<float> setSpeed, std::optional<bool> setPreservePitch) {
    // Opening the cached path again does nothing, so the speed and pitch arguments are ignored
    // too; CloseAudio has to come first to load the same file anew.
    if (path.empty() || (_mp3Path && *_mp3Path == path)) return;
    std::error_code error;
    // With the error code this overload reports a failed lookup as false instead of throwing. A
    // missing file leaves the cache and the open audio untouched.
    if (!std::filesystem::exists(path, error)) return;
    _mp3Path = path;
    _duration = 0.0f;
    _playingPosition = 0.0f;
    _ppTimeStamp = 0.0f;
    if (setSpeed) _speed = *setSpeed;
    if (setPreservePitch) _preservePitch = *setPreservePitch;
    // Pitch mode and speed are sent before the open, so the new clip starts out with them.
    SPSetPreservePitch(_preservePitch);
    SPSetPlayingSpeed(_speed);
    SPOpenFile(*_mp3Path);
}

void SP::CloseAudio() {
    if (!_mp3Path) return;
    _mp3Path.reset();
    _duration = 0.0f;
    _playingPosition = 0.0f;
    _ppTimeStamp = 0.0f;
    SPCloseFile();
}

float SP::duration() {
    // Only a length above 0 is kept; while nothing is open the player is asked again on each call.
    if (_duration <= 0.0f) _duration = SPGetDuration();
    return _duration;
}

void SP::volume(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared with the last value sent, so small steps add up: from 0.5, a request for 0.5004 is
    // dropped, but a later 0.502 goes through.
    if (std::fabs(value - _volume) < 0.001f) return;
    _volume = value;
    SPSetVolume(_volume);
}

void SP::playingSpeed(float value) {
    // A request for 0.5 becomes 1, and one for 6 becomes 4.
    value = std::clamp(value, 1.0f, 4.0f);
    if (std::fabs(value - _speed) < 0.001f) return;
    _speed = value;
    SPSetPlayingSpeed(_speed);
}

void SP::preservePitch(bool value) {
    if (value == _preservePitch) return;
    _preservePitch = value;
    SPSetPreservePitch(_preservePitch);
}

float SP::playingPosition() { return SPGetPlayingPosition(); }

void SP::playingPosition(float value) {
    // The max keeps the upper bound from falling below 0, which std::clamp does not allow. With
    // nothing open the duration is 0, so the seek goes to 0.
    value = std::clamp(value, 0.0f, std::max(duration(), 0.0f));
    _playingPosition = value;
    // Stamped with the target, so smoothPlayingPosition continues from the new place at once
    // instead of from the last read.
    _ppTimeStamp = Realtime();
    SPSeek(value);
}

float SP::smoothPlayingPosition() {
    const float now = Realtime();
    const float elapsed = now - _ppTimeStamp;
    // With 12.0 s read last and speed 1.5, a call 0.04 s later gives 12.0 + 0.04 * 1.5 = 12.06
    // without asking the player.
    if (elapsed < PP_INTERVAL) return _playingPosition + elapsed * _speed;
    _ppTimeStamp = now;
    _playingPosition = SPGetPlayingPosition();
    return _playingPosition;
}

bool SP::isPlaying() { return SPIsPlaying(); }
bool SP::isOpeningAudio() { return SPIsOpeningFile(); }
bool SP::isAudioError() { return SPIsOpenFileError(); }
bool SP::isReadyToPlay() { return SPIsFileOpenOK(); }

BeatInfo SP::GetBeatInfo(const std::string&) { return BeatInfo{60, 60000.0f, 0.0f}; }

void SP::SPLog(const std::string& str) { Log::Info(str); }

// Resumes only what an earlier SPOnBackground paused; without one, the player ignores the
// foreground call.
void SP::SPEndInterrupt() {
    Log::Info("SPEndInterrupt ====> ");
    SPOnForeground();
}

void SP::SPVerboseLog() { if (gNative) gNative->VerboseLog(); }
void SP::SPOpenFile(const std::string& path) { if (gNative) gNative->OpenFile(path); }
void SP::SPCloseFile() { if (gNative) gNative->CloseFile(); }
void SP::SPSetVolume(float volume) { if (gNative) gNative->SetVolume(volume); }
void SP::SPSetPreservePitch(bool preservePitch) { if (gNative) gNative->SetPreservePitch(preservePitch); }
// A direct call bypasses the cache: playingSpeed() goes on reporting the old value, and
// smoothPlayingPosition extrapolates with it.
void SP::SPSetPlayingSpeed(float speed) { if (gNative) gNative->SetPlayingSpeed(speed); }
float SP::SPGetDuration() { return gNative ? gNative->GetDuration() : 0.0f; }
bool SP::SPIsFileOpenOK() { return gNative && gNative->IsFileOpenOK(); }
bool SP::SPIsOpeningFile() { return gNative && gNative->IsOpeningFile(); }
bool SP::SPIsOpenFileError() { return gNative && gNative->IsOpenFileError(); }
bool SP::SPIsPlaying() { return gNative && gNative->IsPlaying(); }
float SP::SPGetPlayingPosition() { return gNative ? gNative->GetPlayingPosition() : 0.0f; }
void SP::SPSeek(float seconds) { if (gNative) gNative->Seek(seconds); }
void SP::SPOnBackground() { if (gNative) gNative->OnBackground(); }
void SP::SPOnForeground() { if (gNative) gNative->OnForeground(); }
void SP::SPPlay() { if (gNative) gNative->Play(); }
void SP::SPPause() { if (gNative) gNative->Pause(); }
void SP::SPTogglePlayPause() { if (gNative) gNative->TogglePlayPause(); }
void SP::SPSetPlayPause(bool play) { if (gNative) gNative->SetPlayPause(play); }

}  // namespace bopper
