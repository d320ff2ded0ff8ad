// SongSelectionModeData: the built-in song catalogue, the authored resource "SongSelectionModeData"
// (a JSON document {"_dataList": [SongSelectionModel...]}), read fresh at each load and let go
// once the song list is built. A broken entry (one that does not fit, has no id or repeats an
// earlier id) is skipped with its reason in the log; the others stay.
#pragma once

#include "menus/SongSelectionModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class SongSelectionModeData {
public:
    static constexpr std::string_view kResourcePath = "SongSelectionModeData";

    const std::vector<SongSelectionModel>& dataList() const { return _dataList; }
    void ResetData() { _dataList = {}; }

    // The entries of the document that can be used.
    static SongSelectionModeData FromJson(const nlohmann::json& document);
    // Nothing when the resource is missing or is not JSON (the resources say why).
    static std::optional<SongSelectionModeData> Load(const Resources& resources);

private:
    std::vector<SongSelectionModel> _dataList;
};

}  // namespace bopper
