// Cast: the game's characters as the generator draws them — one look per character type, the pose
// of every animation state, the frames of a character template and the health-bar icons.
#pragma once

#include "Atlas.h"
#include "Figure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// What a character template says that the pictures depend on.
struct CharacterTemplate {
    std::string name;                 // the template's root name ("Hero")
    int type = 0;                     // its CharacterType
    std::vector<std::string> states;  // animation state names, in order
    float defaultY = 0.0f;            // where the stage places it (world units)
    std::string iconFun, iconSad;
};

// Reads assets/Character/<name>.json; nullopt with `error` set when it is not a character template.
std::optional<CharacterTemplate> ReadCharacterTemplate(const std::filesystem::path& file, std::string& error);

// The sprite name of frame `frame` of `state` for the character `name`: "<state>_<frame>" when the
// state already carries the character's name ("Hero_Idle_0"), "<name>_<state>_<frame>" otherwise.
std::string FrameSpriteName(const std::string& name, const std::string& state, int frame);

// World height of the stage floor the characters' feet stand on, and the pixels per unit of
// character frames.
inline constexpr float kFloorY = -6.5f;
inline constexpr float kCharacterPixelsPerUnit = 36.0f;

// Every frame of every state of the character, named as above, pivoted so that its feet stand on
// the floor when the object stands at the template's position.
std::vector<SpriteImage> DrawCharacter(const CharacterTemplate& character);
// The fun and sad health-bar icons (150 × 150) of each character, under their templates' names.
std::vector<SpriteImage> DrawIcons(const std::vector<CharacterTemplate>& characters);

}  // namespace artgen
