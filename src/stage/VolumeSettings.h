// VolumeSettings: the player's music, voice and effects volumes, kept in the stored settings
// (StoredKeys::musicVolume, voiceVolume, effectsVolume: floats, 0 to 1, full when absent) and
// handed to the engine's audio buses, so a change is heard at once and every match starts with
// them. A stored value that is not a number from 0 to 1 reads as full, with a warning.
#pragma once

#include "engine/audio/AudioBus.h"

#include <string_view>

namespace bopper {

class AudioSystem;

struct VolumeSettings {
    static constexpr float kDefault = 1.0f;

    static std::string_view StorageKey(AudioBus bus);
    // The stored volume of `bus`.
    static float Stored(AudioBus bus);
    // Clamps `volume` to 0 to 1 (NaN counts as 0), stores it and returns what was stored.
    static float Store(AudioBus bus, float volume);
    // Every stored volume onto its bus of `system` (none bound: nothing changes).
    static void Apply(AudioSystem& system);
};

}  // namespace bopper
