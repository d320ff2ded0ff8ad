// Looking up chart assets and importing their documents once.
#include "match/ChartLibrary.h"

#include "engine/log/Log.h"
#include "match/ChartLimits.h"

namespace bopper {

// Lookups and imports both come down to a resource path, which keys the chart in the asset store
// and in _imported. FindPath returns the stored asset for a path in that set; otherwise it reads
// the text and passes it to ImportAt, which parses it, attaches the tracks and only then records
// the path.
SongInfoAsset* ChartLibrary::Find(std::string_view currentSong) { return FindPath(SongInfoAsset::ResourcePath(currentSong)); }

SongInfoAsset* ChartLibrary::Find(std::string_view song, std::string_view difficulty) {
    return FindPath(SongInfoAsset::ResourcePath(song, difficulty));
}

SongInfoAsset* ChartLibrary::FindPath(const std::string& path) {
    if (_imported.contains(path)) return _store.Find<SongInfoAsset>(path);

    const auto text = _resources.LoadText(path, ChartLimits::kMaxFileBytes);
    if (!text) {
        Log::Error("[ChartLibrary] | Find | no chart under " + path);
        return nullptr;
    }
    return ImportAt(path, *text);
}

SongInfoAsset* ChartLibrary::Import(std::string_view currentSong, std::string_view json) {
    return ImportAt(SongInfoAsset::ResourcePath(currentSong), json);
}

SongInfoAsset* ChartLibrary::ImportAt(const std::string& path, std::string_view json) {
    // Importing again under a known path refills the same asset, so pointers handed out earlier
    // refer to the new content.
    auto& chart = _store.GetOrCreate<SongInfoAsset>(path);
    if (!chart.FromJson(json)) {
        Log::Error("[ChartLibrary] | Find | the chart under " + path + " does not import");
        // Forgetting the path makes the next lookup read the document again instead of returning
        // an asset whose import failed.
        _imported.erase(path);
        return nullptr;
    }
    LoadTracks(chart, path);
    _imported.insert(path);
    return &chart;
}

void ChartLibrary::LoadTracks(SongInfoAsset& chart, const std::string& path) const {
    // The song is the path's name up to its difficulty: "SongData/Tutorial_hard" -> "SongData/Tutorial".
    const std::size_t underscore = path.rfind('_');
    // Cutting at the last underscore keeps those inside a song's name: "SongData/My_Song_hard"
    // gives "SongData/My_Song".
    const std::string song = underscore == std::string::npos ? path : path.substr(0, underscore);
    chart.inst = _resources.Resolve(song + "_Inst", AudioClip::kExtensions) ? AudioClip::Load(_resources, song + "_Inst")
                                                                            : nullptr;
    chart.voice = _resources.Resolve(song + "_Voices", AudioClip::kExtensions)
                      ? AudioClip::Load(_resources, song + "_Voices")
                      : nullptr;
    if (!chart.inst) Log::Warning("[ChartLibrary] | Find | no instrumental track " + song + "_Inst for " + path);
}

}  // namespace bopper
