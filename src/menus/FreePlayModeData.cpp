// Reading the free-play list entry by entry.
#include "menus/FreePlayModeData.h"

#include "engine/resources/Resources.h"
#include "menus/CatalogueEntries.h"

namespace bopper {

// Turns the catalogue resource into a list: Load finds and parses it, then FromJson has its rows
// read and checked for an id. A document that is not an object gives an empty list.
FreePlayModeData FreePlayModeData::FromJson(const nlohmann::json& document) {
    FreePlayModeData data;
    if (!document.is_object()) {
        Log::Error("[FreePlayModeData] | the catalogue is not an object; it lists nothing");
        return data;
    }
    const auto it = document.find("_dataList");
    // An absent "_dataList" is passed on as JSON null.
    data._dataList = ReadCatalogueEntries<FreePlaySongModel>(
        it == document.end() ? nlohmann::json() : *it, "[FreePlayModeData] | _dataList",
        [](const FreePlaySongModel& entry) -> std::string { return entry.id().empty() ? "it has no _id" : ""; });
    return data;
}

FreePlayModeData FreePlayModeData::Load(const Resources& resources) {
    // Tested first, so a missing resource returns before LoadJson is tried.
    if (!resources.Resolve(kResourcePath, Resources::kTextExtensions)) return {};
    std::optional<nlohmann::json> document = resources.LoadJson(kResourcePath);
    return document ? FromJson(*document) : FreePlayModeData{};
}

}  // namespace bopper
