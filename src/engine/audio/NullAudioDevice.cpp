// NullAudioDevice: argument checks and the frame-counting clock.
#include "engine/audio/NullAudioDevice.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <string>

namespace bopper {
namespace {

// Runs inside the constructor's initialiser list, so no member ever holds zero or a negative
// number and ticks can be divided by the rate.
int Checked(int value, const char* what, int fallback) {
    if (value >= 1) return value;
    Log::Error(std::string("[NullAudioDevice] | ") + what + " must be at least 1, got " + std::to_string(value) +
               "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

// The fallbacks repeat the default arguments in the header; change both together.
NullAudioDevice::NullAudioDevice(int fps, int frequency, int channels)
    : _fps(Checked(fps, "frame rate", 60)),
      _frequency(Checked(frequency, "frequency", 44100)),
      _channels(Checked(channels, "channel count", 2)) {}

double NullAudioDevice::PlayedTicks(const Time& time) {
    _readingTime = static_cast<double>(time.frameCount) / static_cast<double>(_fps);
    return static_cast<double>(time.frameCount);
}

IAudioDevice::Description NullAudioDevice::Describe() const {
    return {.output = "the virtual clock's silent device (" + std::to_string(_fps) + " frames a second)"};
}

}  // namespace bopper
