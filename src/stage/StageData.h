// StageData: the catalogue of stages the creative mode offers, an authored asset loaded
// from the resource "StageData" (a JSON document {"_stageModels": [StageModel...]}).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/ClassInfo.h"
#include "stage/StageModel.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace bopper {

class AssetStore;
class Resources;

class StageData : public Asset {
public:
    static constexpr std::string_view kResourcePath = "StageData";

    const std::vector<StageModel>& stageModels() const { return _stageModels; }

    // The catalogue was read from its resource (false while it is missing or broken).
    bool IsLoaded() const { return _loaded; }

    // Replaces the list with the document's; a document that does not fit is logged as an error
    // and leaves the list as it was. True when read.
    bool FromJson(const nlohmann::json& document);

    // The catalogue asset "StageData" of `store`, read from the resource on first use. A
    // missing or broken resource is logged and gives an empty catalogue, read again next time.
    // nullptr only when the store has another kind of asset under that name.
    static StageData* Load(const Resources& resources, AssetStore& store);

    std::string_view TypeName() const override { return "StageData"; }
    static const reflect::ClassInfo<StageData>& Reflection();

private:
    std::vector<StageModel> _stageModels;
    bool _loaded = false;
};

}  // namespace bopper
