// GameContent: what a run of the game reads its content from and keeps it in — the asset roots
// (the built-in assets, then the content generated at build time), the shared asset store with
// the match's assets, the chart library and the object templates. Made before the engine and
// let go after it: the engine's teardown still reaches the shared assets.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "match/ChartLibrary.h"
#include "match/MatchDataAsset.h"
#include "scenes/GamePlayScene.h"

#include <filesystem>
#include <string>

namespace bopper {

class SessionData;

// A fresh session of one song at `difficulty` ("easy", "normal" or "hard"), as song selection
// leaves it when the player picks a song.
void StartOneSongSession(SessionData& session, const std::string& song, const std::string& difficulty);

struct GameContent {
    // `generated` may be empty (no generated content).
    GameContent(const std::filesystem::path& assets, const std::filesystem::path& generated);
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    GamePlayContent Scene() { return GamePlayContent{store, resources, charts, templates}; }

    Resources resources;
    AssetStore store;
    MatchDataAsset& match;
    ChartLibrary charts;
    Templates templates;
};

}  // namespace bopper
