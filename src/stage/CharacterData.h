// CharacterData: the catalogue of characters the creative mode offers, an authored asset loaded
// from the resource "CharacterData" (a JSON document {"_characterModels": [CharacterModel...]}).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/ClassInfo.h"
#include "stage/CharacterModel.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace bopper {

class AssetStore;
class Resources;

class CharacterData : public Asset {
public:
    static constexpr std::string_view kResourcePath = "CharacterData";

    const std::vector<CharacterModel>& characterModels() const { return _characterModels; }

    // The catalogue was read from its resource (false while it is missing or broken).
    bool IsLoaded() const { return _loaded; }

    // Replaces the list with the document's; a document that does not fit is logged as an error
    // and leaves the list as it was. True when read.
    bool FromJson(const nlohmann::json& document);

    // The catalogue asset "CharacterData" of `store`, read from the resource on first use. A
    // missing or broken resource is logged and gives an empty catalogue, read again next time.
    // nullptr only when the store has another kind of asset under that name.
    static CharacterData* Load(const Resources& resources, AssetStore& store);

    std::string_view TypeName() const override { return "CharacterData"; }
    static const reflect::ClassInfo<CharacterData>& Reflection();

private:
    std::vector<CharacterModel> _characterModels;
    bool _loaded = false;
};

}  // namespace bopper
