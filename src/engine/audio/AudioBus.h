// AudioBus: the kinds of sound a player sets a volume for — music, the singers' voices and the
// effects (menu clicks, cues); every audio source belongs to one.
#pragma once

#include <cstdint>

namespace bopper {

enum class AudioBus : std::uint8_t { Music, Voice, Effects };
inline constexpr int kAudioBusCount = 3;

}  // namespace bopper
