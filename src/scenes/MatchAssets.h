// The match's shared assets as the content author sets them up: the match state with
// its mirrored children, the game state, the tempo, the eight lane keys, the two match
// events and the stage asset, all owned by the asset store for the whole process.
#pragma once

#include "engine/assets/AssetStore.h"
#include "match/MatchDataAsset.h"

namespace bopper {

// Creates the match assets in `store` on first call; later calls return the same ones.
MatchDataAsset& CreateMatchAssets(AssetStore& store);

}  // namespace bopper
