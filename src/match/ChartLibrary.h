// ChartLibrary: finds the chart asset of a song at a difficulty by its resource path,
// "SongData/" + song + "_" + difficulty. Charts are kept as JSON documents under the asset
// roots; the first lookup imports the document into a chart asset of the asset store, named
// by the path, and later lookups return that same asset without reading the file again.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/resources/Resources.h"
#include "match/SongInfoAsset.h"

#include <set>
#include <string>
#include <string_view>

namespace bopper {

class ChartLibrary {
public:
    // Both must outlive the library.
    ChartLibrary(const Resources& resources, AssetStore& store) : _resources(resources), _store(store) {}

    // `currentSong` is song + "_" + difficulty. Null, with an error in the log, when no document is
    // under the path or it does not import; a later lookup tries again.
    SongInfoAsset* Find(std::string_view currentSong);
    // The difficulty's name is taken in lower case.
    SongInfoAsset* Find(std::string_view song, std::string_view difficulty);

private:
    SongInfoAsset* FindPath(const std::string& path);

    const Resources& _resources;
    AssetStore& _store;
    std::set<std::string, std::less<>> _imported;
};

}  // namespace bopper
