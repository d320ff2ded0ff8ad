// Scenery: the stages' pictures (a back picture filling the view, the floor, the details in front)
// and the match's pictures: arrows, lane targets, confirm bursts, the hit-zone glow, judgement
// badges, the countdown, the health bar, buttons and the defeat screen.
#pragma once

#include "Atlas.h"

#include <string>
#include <vector>

namespace artgen {

// Stage pictures are drawn at this many pixels per unit; the stage object scales them up.
inline constexpr float kStagePixelsPerUnit = 25.0f;
inline constexpr float kLanePixelsPerUnit = 50.0f;

// "Stage/<name>/Back", ".../Floor", ".../Front". A stage this code has no drawing for gets a plain one.
std::vector<SpriteImage> DrawStage(const std::string& name);
// The lanes' world sprites: "Arrow/Head/<Lane>", "Arrow/Tail/<Lane>", "Arrow/TailEnd/<Lane>",
// "Lane/Target/<Lane>", "Lane/Pressed/<Lane>", "Lane/Confirm/<Lane>_<0..3>", "Lane/HitZone".
std::vector<SpriteImage> DrawLanes();
// The screen pictures, one canvas unit a pixel: "Judgement/<Result>", "Countdown/<Step>",
// "Health/Back", "Health/Fill", "Button/<Name>", "Pause/Title".
std::vector<SpriteImage> DrawInterface();
// The defeat screen: "Defeat/Background" and its moving frames "Defeat/Frame_<0..3>".
std::vector<SpriteImage> DrawDefeat();

}  // namespace artgen
