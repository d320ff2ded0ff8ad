// SdlAudioDevice: opening SDL's audio output, the callback that mixes, clips and feeds the clock, and
// the buffer-size setting.
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace bopper {
namespace {

constexpr int kMinBufferFrames = 64;
constexpr int kMaxBufferFrames = 8192;
constexpr int kMaxChannels = 8;

int Checked(int value, int least, int most, const char* what, int fallback) {
    if (value >= least && value <= most) return value;
    Log::Warning(std::string("[SdlAudioDevice] | ") + what + " must be from " + std::to_string(least) + " to " +
                 std::to_string(most) + ", got " + std::to_string(value) + "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

int SdlAudioDevice::CheckedBufferFrames(int frames, const char* what) {
    const bool powerOfTwo = frames > 0 && (frames & (frames - 1)) == 0;
    if (powerOfTwo && frames >= kMinBufferFrames && frames <= kMaxBufferFrames) return frames;
    Log::Warning(std::string("[SdlAudioDevice] | ") + what + " must be a power of two from " +
                 std::to_string(kMinBufferFrames) + " to " + std::to_string(kMaxBufferFrames) + ", got " +
                 std::to_string(frames) + "; using " + std::to_string(kDefaultBufferFrames));
    return kDefaultBufferFrames;
}

int SdlAudioDevice::BufferFramesSetting(const Settings& settings) {
    return CheckedBufferFrames(settings.GetInt(kBufferFramesKey, kDefaultBufferFrames));
}

double SdlAudioDevice::Now() {
    // SDL's counter, not the steady clock: where it can, SDL reads a clock that time synchronisation
    // does not slew, so the sound card's rate against it stays constant for the clock's fit.
    static const double kSecondsPerCount = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * kSecondsPerCount;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Options options) {
    options.frequency = Checked(options.frequency, 8000, 192000, "the frequency", Options{}.frequency);
    options.channels = Checked(options.channels, 1, kMaxChannels, "the channel count", Options{}.channels);
    options.bufferFrames = CheckedBufferFrames(options.bufferFrames, "the buffer size in frames");

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("[SdlAudioDevice] | no sound card: SDL's audio did not start: ") + SDL_GetError());
        return nullptr;
    }
    // From here the device holds a reference on the subsystem; its destructor lets go of it.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());

    SDL_AudioSpec wanted{};
    wanted.freq = options.frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(options.channels);
    wanted.samples = static_cast<Uint16>(options.bufferFrames);
    wanted.callback = &SdlAudioDevice::Pull;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // SDL converts rate, format and channels to ours; the buffer is the device's own, so that its
    // callbacks come at a steady pace and its size is the true latency.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        Log::Error(std::string("[SdlAudioDevice] | no sound card could be opened: ") + SDL_GetError());
        return nullptr;
    }
    device->_id = id;
    device->_frequency = obtained.freq;
    device->_channels = obtained.channels;
    device->_bufferFrames = obtained.samples;
    device->_latency = static_cast<double>(obtained.samples) / obtained.freq;
    device->_clock = std::make_unique<DeviceClock>(obtained.freq);

    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "unnamed";
    Log::Info("[SdlAudioDevice] | sound on " + std::string(driver ? driver : "an unnamed driver") + ": " +
              std::to_string(obtained.freq) + " Hz, " + std::to_string(obtained.channels) + " channels, " +
              std::to_string(obtained.samples) + " frames a buffer (asked " + std::to_string(options.bufferFrames) +
              ")");
    // Opened paused: no callback has run, so everything it reads was set before it starts.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for the output thread to end, so no callback outlives this.
    if (_id != 0) SDL_CloseAudioDevice(_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioDevice::PlayedTicks(const Time& /*time*/) {
    _readingTime = Now();
    return _clock->Heard(_readingTime);
}

IAudioDevice::Description SdlAudioDevice::Describe() const {
    return {.output = "SDL's " + _driver + " output",
            .bufferFrames = _bufferFrames,
            .measuredRate = _clock->MeasuredRate(),
            .latency = _latency,
            .largestCorrection = _clock->LargestCorrection()};
}

void SdlAudioDevice::Attach(AudioMixer* mixer) {
    mixer = AudioMixer::CheckedFor(mixer, _frequency, _channels, "SdlAudioDevice");
    SDL_LockAudioDevice(_id);
    _mixer = mixer;
    SDL_UnlockAudioDevice(_id);
}

void SdlAudioDevice::Pull(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    // The time the device asked, before the mixing spends any.
    const double time = Now();
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<size_t>(std::max(bytes, 0)) / sizeof(float));
    float peak = 0.0f;
    if (device._mixer) peak = device._mixer->MixClipped(out, device._handed);
    else std::fill(out.begin(), out.end(), 0.0f);
    device._handed += static_cast<std::int64_t>(out.size()) / device._channels;
    device._peak.store(peak, std::memory_order_relaxed);
    device._handedShared.store(device._handed, std::memory_order_release);
    device._clock->Report(device._handed, time, device._latency);
    device._lastHandOver.store(Now(), std::memory_order_release);
}

}  // namespace bopper
