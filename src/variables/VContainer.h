// VContainer: the child assets of a class asset, one per mirrored field, found by
// the field's name through a cache built on first lookup.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ember::va2 {

class VAsset;

class VContainer {
public:
    std::vector<VAsset*> children;  // stored; may hold missing entries

    // Rebuilds the cache, warning of missing children and duplicated ids.
    void RefreshCache();
    // The child mirroring field `id`, or none.
    VAsset* GetChild(const std::string& id);

private:
    bool _hasCache = false;
    std::unordered_map<std::string, VAsset*> _cache;
};

}  // namespace ember::va2
