// VolumeSettings: reading, checking and storing the three volumes.
#include "stage/VolumeSettings.h"

#include "engine/audio/AudioSystem.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {
// Keeps one stored volume per audio bus and guards the range in both directions: Store clamps
// before writing, and Stored checks again on reading. Apply passes the checked values on to the
// audio system.
constexpr std::string_view kOwner = "VolumeSettings";
}  // namespace

std::string_view VolumeSettings::StorageKey(AudioBus bus) {
    switch (bus) {
        case AudioBus::Music: return StoredKeys::musicVolume;
        case AudioBus::Voice: return StoredKeys::voiceVolume;
        case AudioBus::Effects: break;
    }
    // Effects leaves the switch to reach this return, which also gives any other bus value a key.
    return StoredKeys::effectsVolume;
}

float VolumeSettings::Stored(AudioBus bus) {
    const float value = StoredSettings::GetFloat(kOwner, StorageKey(bus), kDefault);
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
    StoredSettings::ReportBadValue(kOwner, StorageKey(bus), "is not a volume from 0 to 1; it reads as 1");
    return kDefault;
}

float VolumeSettings::Store(AudioBus bus, float volume) {
    // The comparison is false for NaN, which therefore becomes 0; 1.4 becomes 1 and -0.2 becomes
    // 0.
    const float clamped = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    StoredSettings::SetFloat(StorageKey(bus), clamped);
    return clamped;
}

void VolumeSettings::Apply(AudioSystem& system) {
    // Nothing is stored without a store: the buses keep what they have.
    if (!StoredSettings::Get()) return;
    for (AudioBus bus : {AudioBus::Music, AudioBus::Voice, AudioBus::Effects}) system.SetBusVolume(bus, Stored(bus));
}

}  // namespace bopper
