// StoryModeData: the built-in story weeks, the authored resource "StoryModeData" (a JSON document
// {"Data": [StorySongModel...]}), read fresh at each load and let go once the week list is
// built. A broken entry (one that does not fit, has no id, repeats an earlier id or has no
// songs) is skipped with its reason in the log; the others stay.
#pragma once

#include "menus/StorySongModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class StoryModeData {
public:
    static constexpr std::string_view kResourcePath = "StoryModeData";

    std::vector<StorySongModel> Data;

    // The entries of the document that can be used.
    static StoryModeData FromJson(const nlohmann::json& document);
    // Nothing when the resource is missing or is not JSON (the resources say why).
    static std::optional<StoryModeData> Load(const Resources& resources);
};

}  // namespace bopper
