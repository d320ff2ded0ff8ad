// FreePlayModeData: the free-play list, the authored resource "FreePlayModeData" (a JSON document
// {"_dataList": [FreePlaySongModel...]}). A missing resource is an empty list, quietly; a broken
// entry (one that does not fit or has no id) is skipped with its reason in the log.
#pragma once

#include "menus/FreePlaySongModel.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class FreePlayModeData {
public:
    static constexpr std::string_view kResourcePath = "FreePlayModeData";

    const std::vector<FreePlaySongModel>& dataList() const { return _dataList; }
    void ResetData() { _dataList = {}; }

    static FreePlayModeData FromJson(const nlohmann::json& document);
    static FreePlayModeData Load(const Resources& resources);

private:
    std::vector<FreePlaySongModel> _dataList;
};

}  // namespace bopper
