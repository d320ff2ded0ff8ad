// Reading the stage catalogue.
#include "stage/StageData.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <stdexcept>

namespace bopper {

// Fills one shared catalogue asset from JSON through the field table built here on first use. Load
// finds or creates the asset in the store and passes the document to FromJson, whose result
// decides whether later calls read the resource again.
const reflect::ClassInfo<StageData>& StageData::Reflection() {
    static const reflect::ClassInfo<StageData> info{
        reflect::Field("_stageModels", &StageData::_stageModels),
    };
    return info;
}

bool StageData::FromJson(const nlohmann::json& document) {
    // Kept because the read works directly on this object and may throw after filling part of the
    // list.
    std::vector<StageModel> previous = _stageModels;
    try {
        _stageModels.clear();
        reflect::ReadObject(document, *this);
        return true;
    } catch (const reflect::JsonError& e) {
        _stageModels = std::move(previous);
        Log::Error("[StageData] | FromJson | " + e.Message());
        return false;
    }
}

StageData* StageData::Load(const Resources& resources, AssetStore& store) {
    StageData* data = nullptr;
    try {
        data = &store.GetOrCreate<StageData>(std::string(kResourcePath));
    } catch (const std::logic_error& e) {
        Log::Error(std::string("[StageData] | Load | ") + e.what());
        return nullptr;
    }
    // Once loaded, the same asset is returned without touching the resource.
    if (data->_loaded) return data;
    std::optional<nlohmann::json> document = resources.LoadJson(kResourcePath);
    if (!document) {
        Log::Error("[StageData] | Load | no catalogue at '" + std::string(kResourcePath) + "'");
        return data;
    }
    // A failed read leaves the flag false, so the next Load tries again.
    data->_loaded = data->FromJson(*document);
    return data;
}

}  // namespace bopper
