// NullAudioDevice: the headless platform's sound output. Nothing is heard; its clock moves one
// tick per engine frame at the platform's frame rate, so a source that has played n frames reads
// exactly n / fps seconds however long the song.
#pragma once

#include "engine/audio/IAudioDevice.h"

namespace bopper {

class NullAudioDevice final : public IAudioDevice {
public:
    // A frame rate, frequency or channel count below 1 is an error and the default is used.
    explicit NullAudioDevice(int fps = 60, int frequency = 44100, int channels = 2);

    int Frequency() const override { return _frequency; }
    int Channels() const override { return _channels; }
    double TickRate() const override { return _fps; }
    // The engine's frame count.
    double PlayedTicks(const Time& time) override;
    // Frame n's reading is at n / fps seconds: the headless platform's virtual clock of that frame.
    double ReadingTime() const override { return _readingTime; }
    // Kept for whoever renders the output offline; the device itself never pulls.
    void Attach(AudioMixer* mixer) override { _mixer = mixer; }
    AudioMixer* Attached() const { return _mixer; }

    int Fps() const { return _fps; }
    Description Describe() const override;

private:
    int _fps;
    int _frequency;
    int _channels;
    AudioMixer* _mixer = nullptr;
    double _readingTime = 0.0;
};

}  // namespace bopper
