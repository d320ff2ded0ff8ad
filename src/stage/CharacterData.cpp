// Reading the character catalogue.
#include "stage/CharacterData.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <stdexcept>

namespace bopper {

const reflect::ClassInfo<CharacterData>& CharacterData::Reflection() {
    static const reflect::ClassInfo<CharacterData> info{
        reflect::Field("_characterModels", &CharacterData::_characterModels),
    };
    return info;
}

bool CharacterData::FromJson(const nlohmann::json& document) {
    // ReadObject writes straight into this object and can throw partway through, so the old list
    // is kept aside for the catch block to put back.
    std::vector<CharacterModel> previous = _characterModels;
    try {
        _characterModels.clear();
        reflect::ReadObject(document, *this);
        return true;
    } catch (const reflect::JsonError& e) {
        _characterModels = std::move(previous);
        Log::Error("[CharacterData] | FromJson | " + e.Message());
        return false;
    }
}

// The asset belongs to the store and is shared by all callers, so the resource is read only until
// one read succeeds.
CharacterData* CharacterData::Load(const Resources& resources, AssetStore& store) {
    CharacterData* data = nullptr;
    try {
        data = &store.GetOrCreate<CharacterData>(std::string(kResourcePath));
    } catch (const std::logic_error& e) {
        Log::Error(std::string("[CharacterData] | Load | ") + e.what());
        return nullptr;
    }
    if (data->_loaded) return data;
    std::optional<nlohmann::json> document = resources.LoadJson(kResourcePath);
    if (!document) {
        Log::Error("[CharacterData] | Load | no catalogue at '" + std::string(kResourcePath) + "'");
        // _loaded is still false here, so the next call finds the same asset and tries the
        // resource again.
        return data;
    }
    // A document that fails to parse leaves _loaded false as well.
    data->_loaded = data->FromJson(*document);
    return data;
}

}  // namespace bopper
