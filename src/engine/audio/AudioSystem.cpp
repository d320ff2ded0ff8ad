// AudioSystem: the registry of sources, the frame clock with the global pause, and the per-frame
// hand-over to the mixer.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/TimeStretcher.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

// The largest piece a stretcher moves through its library at once.
constexpr int kStretchBlockFrames = 512;

// On the headless platform the device takes that platform's frame rate and nothing is logged;
// elsewhere it takes the application's target frame rate, with a warning.
std::unique_ptr<NullAudioDevice> MakeNullDevice(Engine& engine) {
    if (auto* headless = dynamic_cast<HeadlessPlatform*>(&engine.GetPlatform()))
        return std::make_unique<NullAudioDevice>(headless->Fps());
    const int fps = engine.GetApplication().targetFrameRate;
    Log::Warning("[AudioSystem] | no audio device: sound is silent and its clock counts frames at " +
                 std::to_string(fps) + " per second");
    return std::make_unique<NullAudioDevice>(fps);
}

}  // namespace

// The device is borrowed: the destructor may still call it, so it must outlive the system.
AudioSystem::AudioSystem(Engine& engine, IAudioDevice& device) : AudioSystem(engine, &device, nullptr) {}

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, nullptr, MakeNullDevice(engine)) {}

// Both public constructors end here with one of the two devices set. `_device` reads
// `_ownedDevice`, while `_tickRate` and `_mixer` read `_device`; members initialise in the order
// the class declares them, so these must be declared in that order.
AudioSystem::AudioSystem(Engine& engine, IAudioDevice* device, std::unique_ptr<NullAudioDevice> owned)
    : _engine(engine),
      _ownedDevice(std::move(owned)),
      _device(device ? device : _ownedDevice.get()),
      _tickRate(_device->TickRate()),
      _mixer(_device->Frequency(), _device->Channels()) {
    // AudioSource divides by this rate, so 0 or NaN would spoil its positions.
    if (!std::isfinite(_tickRate) || _tickRate <= 0.0) {
        Log::Error("[AudioSystem] | the device's tick rate must be above 0, got " + std::to_string(_tickRate) +
                   "; using 60");
        _tickRate = 60.0;
    }
    if (Of(engine)) {
        // The device may be the one the engine's system feeds: taking it over would silence that one.
        Log::Error("[AudioSystem] | the engine already has an audio system; its sources keep that one");
    } else {
        _device->Attach(&_mixer);
        // Remembered so that the destructor unhooks the device only if this system's mixer was put
        // there.
        _attached = true;
    }
    engine.renderPhase.Add(Delegate<void()>::Bind<&AudioSystem::Update>(this, _lifetime.Token()));
}

// The order matters: the frame update and the device let go first, then the sources detach while
// the clock they read for their last position still works, and the streams are told last.
AudioSystem::~AudioSystem() {
    _engine.renderPhase.Remove(Delegate<void()>::Bind<&AudioSystem::Update>(this));
    if (_attached) _device->Attach(nullptr);
    for (AudioSource* source : _sources) {
        if (source) source->Detach();
    }
    // Taken out first: a stream told of the end may let itself go.
    const std::vector<StreamEntry> streams = std::move(_streams);
    _streams.clear();
    // All streams leave the mixer before the first is told, so no callback runs while the mixer
    // still points to one of them.
    for (const StreamEntry& entry : streams) _mixer.RemoveStream(*entry.stream);
    for (const StreamEntry& entry : streams) entry.stream->OnAudioSystemEnded();
}

void AudioSystem::AddStream(AudioStream& stream, AudioBus bus) {
    for (const StreamEntry& entry : _streams) {
        if (entry.stream == &stream) return;
    }
    _streams.push_back({&stream, bus});
    _mixer.AddStream(stream);
}

void AudioSystem::RemoveStream(AudioStream& stream) {
    std::erase_if(_streams, [&](const StreamEntry& entry) { return entry.stream == &stream; });
    _mixer.RemoveStream(stream);
}

AudioSystem* AudioSystem::Of(const Engine& engine) { return engine._audio.get(); }

double AudioSystem::DeviceTicks() {
    const Time& time = _engine.GetTime();
    if (time.frameCount != _clockFrame) {
        const double ticks = _device->PlayedTicks(time);
        _readingTime = _device->ReadingTime();
        // The clock never runs backwards; a bad reading counts as no time passing.
        if (_clockFrame < 0 || ticks > _deviceTicks) _deviceTicks = ticks;
        _clockFrame = time.frameCount;
        // After the clock: every frame heard by then has been mixed, so its start is in the copy.
        if (_device->CountsMixedFrames()) _mixer.CopySounded(_sounded);
    }
    return _deviceTicks;
}

double AudioSystem::ReadingTime() {
    DeviceTicks();
    return _readingTime;
}

bool AudioSystem::SoundedAt(std::size_t slot, std::uint64_t generation, double& tick) {
    DeviceTicks();
    if (slot >= _sounded.size()) return false;
    const AudioMixer::Sounded& sounded = _sounded[slot];
    if (sounded.generation != generation || sounded.frame < 0) return false;
    tick = static_cast<double>(sounded.frame) * (_tickRate / _mixer.Frequency()) - _pausedTicks;
    return true;
}

// Pausing at tick 100 holds this at 100. After resuming at tick 130 `_pausedTicks` is 30, and
// device tick 140 reads as 110.
double AudioSystem::Now() { return (_paused ? _pauseBegan : DeviceTicks()) - _pausedTicks; }

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) return;
    if (paused) {
        _pauseBegan = DeviceTicks();
    } else {
        // The mixer's voices held their place; they start again from the sources' positions, and
        // on a device that counts its frames each goes on from when its first frame is heard.
        const bool fromSound = _device->CountsMixedFrames();
        for (AudioSource* source : _sources) {
            if (!source) continue;
            if (fromSound && source->_state == AudioSource::State::Playing) {
                source->_played = source->Elapsed();
                source->_fromSound = true;
                source->_runKnown = false;
            }
            ++source->_generation;
        }
        _pausedTicks += DeviceTicks() - _pauseBegan;
    }
    _paused = paused;
}

void AudioSystem::Register(AudioSource& source) {
    auto free = std::find(_sources.begin(), _sources.end(), nullptr);
    if (free == _sources.end()) {
        _sources.push_back(&source);
        _voices.emplace_back();
        _sounded.emplace_back();
        _stretchers.emplace_back();
        source._slot = _sources.size() - 1;
    } else {
        *free = &source;
        source._slot = static_cast<size_t>(free - _sources.begin());
    }
    source._system = this;
}

// Clears the slot in place, because erasing it would shift the slot numbers that other sources
// hold. A source that belongs to another system is left alone.
void AudioSystem::Unregister(AudioSource& source) {
    if (source._system != this) return;
    _sources[source._slot] = nullptr;
    _voices[source._slot] = {};
    source._system = nullptr;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    const auto index = static_cast<std::size_t>(bus);
    if (index >= _busVolumes.size()) return;
    // NaN and negative volumes fail the comparison and become 0.
    _busVolumes[index] = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float AudioSystem::BusVolume(AudioBus bus) const {
    const auto index = static_cast<std::size_t>(bus);
    return index < _busVolumes.size() ? _busVolumes[index] : 1.0f;
}

void AudioSystem::Update() {
    for (size_t i = 0; i < _sources.size(); ++i) {
        AudioSource* source = _sources[i];
        AudioMixer::Voice& voice = _voices[i];
        if (!source) {
            voice = {};
            continue;
        }
        // Comes first, so that `_state` and `_playing` below already reflect a clip that has ended
        // or been changed.
        source->Settle();
        voice.clip = source->_playing;
        voice.position = source->PlaybackPosition();
        voice.generation = source->_generation;
        const float volume = source->volume * BusVolume(source->bus);
        // A source at 0.8 on a bus at 0.5 gets 0.4. A NaN product fails the comparison and becomes
        // 0.
        voice.gain = source->mute || !(volume > 0.0f) ? 0.0f : std::min(volume, 1.0f);
        voice.playing = source->_state == AudioSource::State::Playing && !_paused;
        voice.loop = source->loop;
        voice.speed = source->_speed;
        // At speed 1, or when the pitch moves with the speed, the mixer's plain resampling does
        // the work. A stretcher once made stays with its slot, so going back to a stretched speed
        // reuses it.
        if (source->_preservePitch && source->_speed != 1.0) {
            std::shared_ptr<TimeStretcher>& stretcher = _stretchers[i];
            if (!stretcher)
                stretcher = std::make_shared<TimeStretcher>(_mixer.Frequency(), _mixer.Channels(), kStretchBlockFrames);
            voice.stretcher = stretcher;
        } else {
            voice.stretcher.reset();
        }
    }
    _mixer.SetVoices(_voices);
    for (const StreamEntry& entry : _streams) _mixer.SetStream(*entry.stream, BusVolume(entry.bus), !_paused);
}

}  // namespace bopper
