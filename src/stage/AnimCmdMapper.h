// AnimCmdMapper: a lookup of rig state names by animation command for the first eight character
// types (the hero, the companion and six opponents), with the richer command set those rigs
// have (cheers, attacks, death). A standalone table beside the command maps of
// CharacterAnimController; nothing in the match calls it.
#pragma once

#include "stage/CharacterType.h"

#include <cstdint>
#include <string_view>

namespace bopper {

class AnimCmdMapper {
public:
    enum class Command_Type : std::int32_t {
        IDLE,
        HEY,
        SHIT,
        SHAKING,
        NOTE_DOWN_MISS,
        NOTE_DOWN,
        NOTE_LEFT_MISS,
        NOTE_LEFT,
        NOTE_RIGHT_MISS,
        NOTE_RIGHT,
        NOTE_UP_MISS,
        NOTE_UP,
        PRE_ATTACK,
        ATTACK,
        DODGE,
        DEAD,
        DEAD_LOOP,
        DIE,
        CHEER,
    };
    static constexpr int kCommandCount = 19;
    static constexpr int kTableCount = 8;

    // The state of `characterType`'s rig for `cmdType`; empty when the rig has no such state or
    // the type has no table (types 8 and later).
    static std::string_view GetExactAnimByCmd(Command_Type cmdType, CharacterType characterType);
};

}  // namespace bopper
