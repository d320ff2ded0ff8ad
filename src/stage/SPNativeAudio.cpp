// SPNativeAudio: each call a thin step into SP.
#include "stage/SPNativeAudio.h"

#include "stage/SP.h"

namespace bopper {

// Passes instance calls on to the static SP, so all components share one player and one cache, and
// a change made through one shows in the others. The first Init builds the player on this
// component's engine; later ones return early until SP::Shutdown clears the flag.
void SPNativeAudio::Init() {
    if (inited) return;
    inited = true;
    SP::Init(GetEngine(), false);
}

void SPNativeAudio::OpenAudio(const std::string& filePath, std::optional<float> setSpeed,
                              std::optional<bool> setPreservePitch) {
    SP::OpenAudio(filePath, setSpeed, setPreservePitch);
}

void SPNativeAudio::CloseAudio() { SP::CloseAudio(); }

float SPNativeAudio::GetClipLength() {
    const float length = SP::duration();
    return length > 0.0f ? length : 0.0f;
}

float SPNativeAudio::GetCurrentVolume() { return SP::volume(); }
float SPNativeAudio::GetCurrentTimeInClip() { return SP::playingPosition(); }
bool SPNativeAudio::IsPlay() { return SP::isPlaying(); }
void SPNativeAudio::SetPlayOrPause(bool isPlay) { SP::SPSetPlayPause(isPlay); }

// Rewinds, then pauses; the volume is left as it was.
void SPNativeAudio::PlayMuteAtStart() {
    SP::playingPosition(0.0f);
    SP::SPPause();
}

// Speed, volume and position are set before the play starts, so the first sound already has them.
// SP's limits apply: a speed of 0.8 plays at 1.
void SPNativeAudio::PlayAtPostion(float second, float volume, float speed) {
    SP::playingSpeed(speed);
    SP::volume(volume);
    SP::playingPosition(second);
    SP::SPPlay();
}

void SPNativeAudio::PlayChangeSpeedAndVolume(float volume, float speed) {
    SP::playingSpeed(speed);
    SP::volume(volume);
}

void SPNativeAudio::SetPlayingSpeed(float speed) { SP::playingSpeed(speed); }
// The flag is inverted: letting the pitch change means not preserving it.
void SPNativeAudio::SetChangePitch(bool value) { SP::preservePitch(!value); }
void SPNativeAudio::SetVolume(float volume) { SP::volume(volume); }
void SPNativeAudio::Seek(float second) { SP::playingPosition(second); }
void SPNativeAudio::EndInterrupt() { SP::SPEndInterrupt(); }

}  // namespace bopper
