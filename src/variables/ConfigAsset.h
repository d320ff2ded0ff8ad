// ConfigAsset: a list of variable assets addressed by their key names, filled from and written
// to key-value text ("KJson": one "key<TAB>value" a line). Each listed asset reads its own
// value from the text (ISupportJson).
#pragma once

#include "variables/VListAssetT.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ember::va2 {

class ConfigAsset : public VListAssetT<VAsset*> {
public:
    // Key name -> asset, built from the list on first use and kept (later list changes do not
    // reach it). A later asset with a key name already used is left out.
    const std::unordered_map<std::string, VAsset*>& assetMap();

    // For each (key, text): the asset of that key reads the text; an empty text writes
    // "Empty value for key: <key>" and is skipped; keys without an asset are ignored. True if
    // at least one asset read its text.
    bool FromDictionary(const std::vector<std::pair<std::string, std::string>>& data);
    // FromDictionary of the text's entries (tab-delimited); true.
    bool FromKJson(std::string_view kjson);
    // "<key>\t<value>\n" for each listed asset, in order (missing entries are left out).
    std::string ToKJson();

    std::string_view TypeName() const override { return "ConfigAsset"; }

private:
    std::unique_ptr<std::unordered_map<std::string, VAsset*>> _map;
};

}  // namespace ember::va2
