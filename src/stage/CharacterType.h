// CharacterType: which character a rig is — it selects the character's animation states and
// the command map that turns neutral animation commands into them. Hero is the player's
// character, Companion the one who stands beside the stage when neither singer is her, and
// ParentsPair the opponent pair that needs the wide stage framing; the rest are opponents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bopper {

enum class CharacterType : std::int32_t {
    Hero = 0,
    Companion = 1,
    Crooner = 2,
    Phantom = 3,
    ParentsPair = 4,
    Racer = 5,
    Diva = 6,
    Rocker = 7,
    Robot = 8,
    Witch = 9,
    Knight = 10,
    Pirate = 11,
    Ninja = 12,
    Puppet = 13,
    TwinBlue = 14,
    TwinRed = 15,
    Dragon = 16,
    Captain = 17,
};

inline constexpr int kCharacterTypeCount = 18;

// The value's name ("Hero"); a value outside the enumeration reads as its number ("42").
std::string CharacterTypeName(CharacterType type);

}  // namespace bopper
