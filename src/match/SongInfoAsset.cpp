// Chart import and the chart's resource path.
#include "match/SongInfoAsset.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "match/ChartLimits.h"

#include <algorithm>
#include <cctype>

namespace bopper {

bool SongInfoAsset::FromJson(std::optional<std::string_view> json) {
    try {
        if (!json) throw std::invalid_argument("no chart text");
        nlohmann::json doc = JsonDocument::Parse(*json);
        auto info = std::make_shared<SongInfo>(reflect::FromJson<SongInfo>(doc));
        // Stored at once: a conversion failure below leaves the parsed chart in place.
        _value = info;
        auto notes = doc.find("notes");
        if (notes == doc.end() || notes->is_null()) throw std::invalid_argument("the chart has no \"notes\"");
        const bool songTempoGiven = doc.contains("bpm");
        doc = nullptr;  // the document's memory goes before the notes are converted
        info->DoConversion();
        if (auto broken = ChartLimits::Check(*info, songTempoGiven)) throw std::invalid_argument(*broken);
    } catch (const reflect::JsonError& e) {
        Log::Error("Parsing json encountered an error : " + e.Message());
        return false;
    } catch (const std::exception& e) {
        Log::Error(std::string("Parsing json encountered an error : ") + e.what());
        return false;
    }
    // The chart is stored: what its listeners do with it is not an import failure.
    FinishEditValueDirectly();
    return true;
}

std::string SongInfoAsset::ResourcePath(std::string_view currentSong) {
    return "SongData/" + std::string(currentSong);
}

std::string SongInfoAsset::ResourcePath(std::string_view song, std::string_view difficulty) {
    std::string lower(difficulty);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ResourcePath(std::string(song) + "_" + lower);
}

}  // namespace bopper
