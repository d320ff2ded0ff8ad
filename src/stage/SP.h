// SP: the static face of the game's native music player — binds its calls and keeps a small
// cache of its state (path, duration, volume, speed, pitch mode, last position and when it was
// read), so that reading the position every frame asks the player about ten times a second and
// extrapolates in between.
//
// Holds: the one NativeAudioPlayer of the process, made by Init on the engine given, and that
// engine's clock for the real time since start-up. Every SP… call forwards unchanged; before Init
// they do nothing and read as neutral values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bopper {

class Engine;
class NativeAudioPlayer;

struct BeatInfo {
    int bpm = 0;
    float duration = 0.0f;
    float firstBeat = 0.0f;
};

class SP {
public:
    static constexpr std::string_view DLLName = "nativecpp";
    static constexpr float PP_INTERVAL = 0.1f;
    static inline int sampleRate = 44100;
    static inline int bufferSize = 512;

    // Makes the player on `engine`'s audio (once; a second call re-initialises the same player),
    // with its log lines in the game's log when `verbose`.
    static void Init(Engine& engine, bool verbose);
    // Lets the player go and forgets the cache (SPNativeAudio's too); the engine it was made on may
    // then end.
    static void Shutdown();
    // The player, nullptr before Init.
    static NativeAudioPlayer* Native();

    static void OpenAudio(const std::string& path, std::optional<float> setSpeed = std::nullopt,
                          std::optional<bool> setPreservePitch = std::nullopt);
    static void CloseAudio();

    static float duration();
    static float volume() { return _volume; }
    static void volume(float value);
    static float playingSpeed() { return _speed; }
    static void playingSpeed(float value);
    static bool preservePitch() { return _preservePitch; }
    static void preservePitch(bool value);
    static float playingPosition();
    static void playingPosition(float value);
    static float smoothPlayingPosition();
    static bool isPlaying();
    static bool isOpeningAudio();
    static bool isAudioError();
    static bool isReadyToPlay();

    static BeatInfo GetBeatInfo(const std::string& path);
    static void SPLog(const std::string& str);
    static void SPEndInterrupt();

    static void SPVerboseLog();
    static void SPOpenFile(const std::string& path);
    static void SPCloseFile();
    static void SPSetVolume(float volume);
    static void SPSetPreservePitch(bool preservePitch);
    static void SPSetPlayingSpeed(float speed);
    static float SPGetDuration();
    static bool SPIsFileOpenOK();
    static bool SPIsOpeningFile();
    static bool SPIsOpenFileError();
    static bool SPIsPlaying();
    static float SPGetPlayingPosition();
    static void SPSeek(float seconds);
    static void SPOnBackground();
    static void SPOnForeground();
    static void SPPlay();
    static void SPPause();
    static void SPTogglePlayPause();
    static void SPSetPlayPause(bool play);

private:
    static float Realtime();

    static inline std::optional<std::string> _mp3Path;
    static inline float _duration = 0.0f;
    static inline float _volume = 1.0f;
    static inline float _speed = 1.0f;
    static inline bool _preservePitch = false;
    static inline float _playingPosition = 0.0f;
    static inline float _ppTimeStamp = 0.0f;
};

}  // namespace bopper
