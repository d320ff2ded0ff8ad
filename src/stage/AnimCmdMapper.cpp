// The eight command tables. Every table has all nineteen commands; an empty name is a command
// that rig has no state for.
#include "stage/AnimCmdMapper.h"

#include <array>

namespace bopper {
namespace {

using Table = std::array<std::string_view, AnimCmdMapper::kCommandCount>;

// In Command_Type order: IDLE, HEY, SHIT, SHAKING, NOTE_DOWN_MISS, NOTE_DOWN, NOTE_LEFT_MISS,
// NOTE_LEFT, NOTE_RIGHT_MISS, NOTE_RIGHT, NOTE_UP_MISS, NOTE_UP, PRE_ATTACK, ATTACK, DODGE, DEAD,
// DEAD_LOOP, DIE, CHEER.
constexpr std::array<Table, AnimCmdMapper::kTableCount> kTables = {{
    // Hero
    {"Hero_Idle", "Hero_Hey", "Hero_Scared", "Hero_Shaking", "Hero_SingDownMiss", "Hero_SingDown",
     "Hero_SingLeftMiss", "Hero_SingLeft", "Hero_SingRightMiss", "Hero_SingRight", "Hero_SingUpMiss", "Hero_SingUp",
     "Hero_PreAttack", "Hero_Attack", "Hero_Dodge", "Hero_Death", "Hero_DeathLoop", "Hero_DeathConfirm", ""},
    // Companion
    {"Companion_Idle", "", "Companion_Scared", "Companion_Shaking", "", "Companion_SingDown", "",
     "Companion_SingLeft", "", "Companion_SingRight", "", "Companion_SingUp", "", "", "", "Companion_Faint", "",
     "Companion_FaintConfirm", "Companion_Cheer"},
    // Crooner
    {"Crooner_Idle", "", "", "", "", "Crooner_SingDown", "", "Crooner_SingLeft", "", "Crooner_SingRight", "",
     "Crooner_SingUp", "", "", "", "", "", "", ""},
    // Phantom
    {"Phantom_Idle", "", "", "", "", "Phantom_SingDown", "", "Phantom_SingLeft", "", "Phantom_SingRight", "",
     "Phantom_SingUp", "", "", "", "", "", "", ""},
    // ParentsPair
    {"ParentsPair_Idle", "", "", "", "", "ParentsPair_SingDown", "", "ParentsPair_SingLeft", "",
     "ParentsPair_SingRight", "", "ParentsPair_SingUp", "", "", "", "", "", "", ""},
    // Racer
    {"Racer_Idle", "", "", "", "", "Racer_SingDown", "", "Racer_SingLeft", "", "Racer_SingRight", "",
     "Racer_SingUp", "", "", "", "", "", "", ""},
    // Diva
    {"Diva_Idle", "", "", "", "Diva_SingDownMiss", "Diva_SingDown", "Diva_SingLeftMiss", "Diva_SingLeft",
     "Diva_SingRightMiss", "Diva_SingRight", "Diva_SingUpMiss", "Diva_SingUp", "", "", "", "", "", "", ""},
    // Rocker
    {"Rocker_Idle", "", "", "Rocker_Shake", "Rocker_SingDownMiss", "Rocker_SingDown", "Rocker_SingLeftMiss",
     "Rocker_SingLeft", "Rocker_SingRightMiss", "Rocker_SingRight", "Rocker_SingUpMiss", "Rocker_SingUp", "", "", "",
     "", "", "", ""},
}};

}  // namespace

std::string_view AnimCmdMapper::GetExactAnimByCmd(Command_Type cmdType, CharacterType characterType) {
    const auto table = static_cast<std::int32_t>(characterType);
    const auto cmd = static_cast<std::int32_t>(cmdType);
    if (table < 0 || table >= kTableCount || cmd < 0 || cmd >= kCommandCount) return {};
    return kTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(cmd)];
}

}  // namespace bopper
