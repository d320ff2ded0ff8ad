// SpriteContent: the game's pictures as the match scene uses them — the generated art loaded
// once per content set (the atlases listed in "Art/index", made at build time by tools/artgen),
// the names of the pictures the scene gives its objects, the drawing order of the world's layers,
// and the stage each song plays on.
//
// Drawing order (sorting orders, higher in front): the stage's back picture -30 and floor -20
// (set in assets/Stage), the characters 0, the stage's front details 10; then the lanes, drawn by
// their own camera over the stage: hit-zone glow 19, targets 20, pressed targets 21, tails 23 and
// heads 24 (set in assets/Arrows), confirm bursts 26.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class SceneManager;
class SceneObject;
class Templates;

namespace sorting {
inline constexpr int kHitZone = 19;
inline constexpr int kLaneTarget = 20;
inline constexpr int kLanePressed = 21;
inline constexpr int kConfirm = 26;
}  // namespace sorting

// Loads the art index into `store` unless it is there already; the number of sprites loaded. A
// content set without generated art (no "Art/index" under any root) loads nothing, with one
// info line: the match then runs without pictures.
int LoadSpriteContent(const Resources& resources, AssetStore& store);

// The sprite `name` (SpriteAtlas::Find: an error once per missing name when art is loaded).
const Sprite* SpriteNamed(const AssetStore& store, std::string_view name);
// "<kind>/<lane name>": LaneSprite("Lane/Target", 0) is "Lane/Target/Left".
std::string LaneSprite(std::string_view kind, int lane);

// The stage template a song plays on ("Stage/Street"); songs it does not know play on the street.
std::string StageForSong(std::string_view song);
// Makes the song's stage under `background` (its back picture, floor and front details).
SceneObject* DressStage(Templates& templates, SceneManager& scenes, SceneObject& background, AssetStore& store,
                        std::string_view song);

}  // namespace bopper
