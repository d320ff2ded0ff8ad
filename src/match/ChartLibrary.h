// ChartLibrary: finds the chart asset of a song at a difficulty by its resource path,
// "SongData/" + song + "_" + difficulty. Charts are kept as JSON documents under the asset
// roots, next to the song's two audio tracks, "SongData/" + song + "_Inst" (required to play)
// and "SongData/" + song + "_Voices" (may be absent); the first lookup imports the document
// into a chart asset of the asset store, named by the path, with the tracks on it, and later
// lookups return that same asset without reading the files again.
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
    // A chart given as a document (a chart file of the author's) under `currentSong`, which later
    // lookups then find; the tracks are looked up as for a stored chart. Null if it does not import.
    SongInfoAsset* Import(std::string_view currentSong, std::string_view json);

private:
    SongInfoAsset* FindPath(const std::string& path);
    SongInfoAsset* ImportAt(const std::string& path, std::string_view json);
    void LoadTracks(SongInfoAsset& chart, const std::string& path) const;

    const Resources& _resources;
    AssetStore& _store;
    std::set<std::string, std::less<>> _imported;
};

}  // namespace bopper
