// SPNativeAudio: a scene component that offers the native music player (SP) through instance
// calls — open and close, play at a position, speed, pitch mode, volume, seek — so a scene can
// hold it like any other player. The player is one per process, initialised by the first Init.
// Pausing or resuming the application does nothing here.
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>

namespace bopper {

class SPNativeAudio : public Component {
public:
    // The native player has been initialised in this process.
    static inline bool inited = false;

    void Init();
    void OpenAudio(const std::string& filePath, std::optional<float> setSpeed = std::nullopt,
                   std::optional<bool> setPreservePitch = std::nullopt);
    void CloseAudio();
    float GetClipLength();
    float GetCurrentVolume();
    float GetCurrentTimeInClip();
    bool IsPlay();
    void SetPlayOrPause(bool isPlay);
    void PlayMuteAtStart();
    void PlayAtPostion(float second, float volume, float speed);
    void PlayChangeSpeedAndVolume(float volume, float speed);
    void SetPlayingSpeed(float speed);
    // `value` true: the pitch moves with the speed.
    void SetChangePitch(bool value);
    void SetVolume(float volume);
    void Seek(float second);
    void EndInterrupt();
    void OnAVRestart() {}
};

}  // namespace bopper
