// Reading the built-in story weeks entry by entry.
#include "menus/StoryModeData.h"

#include "engine/resources/Resources.h"
#include "menus/CatalogueEntries.h"

#include <set>

namespace bopper {

// Builds the story weeks from their JSON document: Load fetches it, and FromJson keeps the entries
// its check gives no reason to refuse. A document that is not an object yields an empty catalogue,
// not a failed load.
StoryModeData StoryModeData::FromJson(const nlohmann::json& document) {
    StoryModeData data;
    if (!document.is_object()) {
        Log::Error("[StoryModeData] | the catalogue is not an object; it lists no week");
        return data;
    }
    std::set<std::string> ids;
    const auto it = document.find("Data");
    data.Data = ReadCatalogueEntries<StorySongModel>(
        it == document.end() ? nlohmann::json() : *it, "[StoryModeData] | Data",
        [&ids](const StorySongModel& week) -> std::string {
            if (week.id().empty()) return "it has no _id";
            if (week.songList().empty()) return "its _songList is empty";
            // Comes last because the insert claims the id: a week refused for its empty song list
            // leaves its id free for a later entry.
            if (!ids.insert(week.id()).second) return "an earlier entry has the same _id";
            return {};
        });
    return data;
}

std::optional<StoryModeData> StoryModeData::Load(const Resources& resources) {
    std::optional<nlohmann::json> document = resources.LoadJson(kResourcePath);
    if (!document) return std::nullopt;
    return FromJson(*document);
}

}  // namespace bopper
