// Looking up chart assets and importing their documents once.
#include "match/ChartLibrary.h"

#include "engine/log/Log.h"

namespace bopper {

SongInfoAsset* ChartLibrary::Find(std::string_view currentSong) { return FindPath(SongInfoAsset::ResourcePath(currentSong)); }

SongInfoAsset* ChartLibrary::Find(std::string_view song, std::string_view difficulty) {
    return FindPath(SongInfoAsset::ResourcePath(song, difficulty));
}

SongInfoAsset* ChartLibrary::FindPath(const std::string& path) {
    if (_imported.contains(path)) return _store.Find<SongInfoAsset>(path);

    const auto text = _resources.LoadText(path);
    if (!text) {
        Log::Error("[ChartLibrary] | Find | no chart under " + path);
        return nullptr;
    }
    auto& chart = _store.GetOrCreate<SongInfoAsset>(path);
    if (!chart.FromJson(*text)) {
        Log::Error("[ChartLibrary] | Find | the chart under " + path + " does not import");
        return nullptr;
    }
    _imported.insert(path);
    return &chart;
}

}  // namespace bopper
