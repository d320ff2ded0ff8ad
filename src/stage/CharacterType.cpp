// Names of the character types, as they appear in log lines.
#include "stage/CharacterType.h"

#include <array>

namespace bopper {

std::string CharacterTypeName(CharacterType type) {
    static constexpr std::array<std::string_view, kCharacterTypeCount> kNames = {
        "Hero",  "Companion", "Crooner", "Phantom", "ParentsPair", "Racer",    "Diva",    "Rocker", "Robot",
        "Witch", "Knight",    "Pirate",  "Ninja",   "Puppet",      "TwinBlue", "TwinRed", "Dragon", "Captain"};
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= kCharacterTypeCount) return std::to_string(value);
    return std::string(kNames[static_cast<std::size_t>(value)]);
}

}  // namespace bopper
