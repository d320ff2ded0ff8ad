// Filling a configuration asset's listed assets from key-value text, and writing them out.
#include "variables/ConfigAsset.h"

#include "variables/VUtils.h"

namespace ember::va2 {

// Moves values between key-value text and the listed assets. Reading goes from FromKJson through
// FromDictionary, which finds the asset for each key in a map built once from the list. Writing,
// in ToKJson, walks the list itself and does not use the map.
const std::unordered_map<std::string, VAsset*>& ConfigAsset::assetMap() {
    if (!_map) {
        _map = std::make_unique<std::unordered_map<std::string, VAsset*>>();
        for (VAsset* asset : GetList())
            if (asset) _map->try_emplace(asset->variableName(), asset);
    }
    return *_map;
}

bool ConfigAsset::FromDictionary(const std::vector<std::pair<std::string, std::string>>& data) {
    bool any = false;
    const auto& map = assetMap();
    for (const auto& [key, text] : data) {
        const auto it = map.find(key);
        if (it == map.end()) continue;
        if (text.empty()) {
            LogWarning("Empty value for key: " + key);
            continue;
        }
        auto* readable = dynamic_cast<ISupportJson*>(it->second);
        if (!readable) {  // every listed asset should read text; one that cannot is named and skipped
            LogWarning("Not readable from text, key: " + key);
            continue;
        }
        // A failed read does not stop the loop, and a key given twice is read twice, in order.
        if (readable->FromJson(text)) any = true;
    }
    return any;
}

bool ConfigAsset::FromKJson(std::string_view kjson) {
    // The result is not passed on, so the true below does not tell whether a value was read.
    FromDictionary(VUtils::ReadKJson(kjson, '\t'));
    return true;
}

std::string ConfigAsset::ToKJson() {
    std::string text;
    for (VAsset* asset : GetList()) {
        if (!asset) continue;
        auto* writable = dynamic_cast<ISupportJson*>(asset);
        text += asset->variableName();
        text += '\t';
        // An asset that cannot write text still gets its line, with nothing after the tab.
        if (writable) text += writable->ToJson();
        text += '\n';
    }
    return text;
}

}  // namespace ember::va2
