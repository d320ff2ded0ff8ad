// The "GamePlay" scene (and "Creative", the same match for a creative-mode session): one match.
// Its builder creates every object of the match, adds the
// components, wires them through the shared match assets and sets the authored values: the
// timeline, the stage camera, the stage and its characters, the music and voice, the lanes (with
// a camera of their own) and their arrows, the judge, the heads-up display, the countdown, the
// pause and defeat screens, and last the match flow, whose start-up drives the game state at once.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "match/ChartLibrary.h"

namespace bopper {

// What the scene takes from the run: all must outlive every load of the scene.
struct GamePlayContent {
    AssetStore& store;
    Resources& resources;
    ChartLibrary& charts;
    Templates& templates;
};

// Registers the builder under "GamePlay" and "Creative" (the match of a creative-mode session),
// and the components its templates use.
void RegisterGamePlayScene(SceneManager& scenes, GamePlayContent content);

// Builds the match into `scene` now; the builder registered above calls it.
void BuildGamePlayScene(Scene& scene, const GamePlayContent& content);

}  // namespace bopper
