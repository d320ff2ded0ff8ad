// Reading the built-in song catalogue entry by entry.
#include "menus/SongSelectionModeData.h"

#include "engine/resources/Resources.h"
#include "menus/CatalogueEntries.h"

#include <set>

namespace bopper {

// Builds the song catalogue from its JSON document. Load fetches the document and hands it to
// FromJson, which passes the entries through ReadCatalogueEntries with a check that answers with
// the reason to refuse a song, or an empty string to keep it.
SongSelectionModeData SongSelectionModeData::FromJson(const nlohmann::json& document) {
    SongSelectionModeData data;
    if (!document.is_object()) {
        Log::Error("[SongSelectionModeData] | the catalogue is not an object; it lists no song");
        return data;
    }
    std::set<std::string> ids;
    // A missing list is passed on as a null value, because the end iterator must not be
    // dereferenced.
    const auto it = document.find("_dataList");
    data._dataList = ReadCatalogueEntries<SongSelectionModel>(
        it == document.end() ? nlohmann::json() : *it, "[SongSelectionModeData] | _dataList",
        [&ids](const SongSelectionModel& song) -> std::string {
            if (song.id().empty()) return "it has no _id";
            // The insert both tests and records the id: second is false when the set already holds
            // it.
            if (!ids.insert(song.id()).second) return "an earlier entry has the same _id";
            return {};
        });
    return data;
}

std::optional<SongSelectionModeData> SongSelectionModeData::Load(const Resources& resources) {
    std::optional<nlohmann::json> document = resources.LoadJson(kResourcePath);
    if (!document) return std::nullopt;
    return FromJson(*document);
}

}  // namespace bopper
