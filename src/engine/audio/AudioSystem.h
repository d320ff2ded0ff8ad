// AudioSystem: the engine's sound — the output device, the mixer, the audio sources of the
// engine's scenes and the global sound pause. Every engine owns one, made with it on the
// platform's audio device and let go after its scene objects, so sources may still be stopped in
// an OnDestroy; sources find it by their engine (engine.GetAudio(), AudioSystem::Of(engine)).
//
// The frame's audio clock: the device's clock is read once per frame, the first time anything
// needs it in that frame (keyed by the frame count), so every position read in a frame, in any
// phase, is measured from the same reading. With that reading it takes from the mixer where each
// voice's generation first sounded (on a device that counts the frames it mixes), so a source can
// count from the moment its first frame is heard. Once per frame, in the engine's render phase, every
// source is settled (clip ends, loop wraps) and its state handed to the mixer, its volume
// scaled by its bus's volume (music, voice, effects; each 0 to 1, full until set). A source that
// keeps its pitch at another speed than 1 gets a time-stretcher of its slot's own, made then (on
// the game thread) and kept for the slot's next sources.
//
// Streams (players that render their own sound, AudioStream) are added with the bus they play on;
// the same hand-over gives each its bus's volume and holds it during the global pause. When the
// system ends, every stream still added is removed from the mixer and told (OnAudioSystemEnded).
#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioMixer.h"
#include "engine/events/Lifetime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace bopper {

class AudioSource;
class AudioStream;
class Engine;
class IAudioDevice;
class NullAudioDevice;
class TimeStretcher;

class AudioSystem {
public:
    // Sound on `device`, which must outlive the system. The engine makes its own; another one made
    // for the same engine logs an error, is never found by Of() and leaves the device to the
    // engine's system.
    AudioSystem(Engine& engine, IAudioDevice& device);
    // Silent sound on a NullAudioDevice of its own that counts the engine's frames at the rate of
    // its headless platform (on another platform, at the target frame rate, with a warning). The
    // engine takes this one when its platform has no audio device.
    explicit AudioSystem(Engine& engine);
    // The sources it still knows stand still from then on.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system `engine` owns (the same as engine.GetAudio()); nullptr only while the engine is
    // being made or torn down.
    static AudioSystem* Of(const Engine& engine);

    // The global sound pause: while on, every source stands still and is silent (its isPlaying
    // does not change); off, each goes on from where it stood.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // The volume of every source on `bus`, clamped to 0 to 1 (NaN counts as 0); heard from the
    // next hand-over to the mixer, that is, this frame.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;

    // The frame's audible time in device ticks: the device's clock less the time spent in the
    // global pause. Constant within a frame, frozen during the pause.
    double Now();
    double TickRate() const { return _tickRate; }
    // When the frame's reading of the device was taken (made now if it was not yet), on the clock
    // the platform stamps input events with (IAudioDevice::ReadingTime); NaN when the device
    // cannot tell.
    double ReadingTime();
    // The audible tick (as Now counts them) at which `slot`'s voice of `generation` was first heard
    // or will be, as of this frame's reading; false while the mixer has not sounded it yet.
    bool SoundedAt(std::size_t slot, std::uint64_t generation, double& tick);

    // Mixes `stream` into the output on `bus` from the next hand-over; added twice, it keeps the
    // first bus. RemoveStream returns once the stream is no longer pulled.
    void AddStream(AudioStream& stream, AudioBus bus = AudioBus::Music);
    void RemoveStream(AudioStream& stream);

    AudioMixer& Mixer() { return _mixer; }
    IAudioDevice& Device() { return *_device; }
    Engine& GetEngine() { return _engine; }

    // Settles every source and hands its state to the mixer. Runs in the render phase; call it
    // directly to hand over at once.
    void Update();

private:
    friend class AudioSource;

    AudioSystem(Engine& engine, IAudioDevice* device, std::unique_ptr<NullAudioDevice> owned);
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    double DeviceTicks();

    Engine& _engine;
    std::unique_ptr<NullAudioDevice> _ownedDevice;
    IAudioDevice* _device;
    double _tickRate;
    AudioMixer _mixer;
    std::vector<AudioSource*> _sources;  // slot i is mixer voice i; null slots are free
    std::vector<AudioMixer::Voice> _voices;
    std::vector<AudioMixer::Sounded> _sounded;  // slot i's first mixed frame, as of the frame's reading
    // Slot i's time-stretcher, made the first time its source keeps the pitch at another speed.
    std::vector<std::shared_ptr<TimeStretcher>> _stretchers;
    struct StreamEntry {
        AudioStream* stream;
        AudioBus bus;
    };
    std::vector<StreamEntry> _streams;
    std::int64_t _clockFrame = -1;
    double _deviceTicks = 0.0;
    double _readingTime = 0.0;
    bool _paused = false;
    std::array<float, kAudioBusCount> _busVolumes{1.0f, 1.0f, 1.0f};
    double _pauseBegan = 0.0;  // device ticks
    double _pausedTicks = 0.0;  // device ticks spent in pauses that have ended
    bool _attached = false;  // feeds the device; a refused second system does not
    Lifetime _lifetime;
};

}  // namespace bopper
