// The child lookup cache.
#include "variables/VContainer.h"

#include "engine/log/Log.h"
#include "variables/VAsset.h"

namespace ember::va2 {

void VContainer::RefreshCache() {
    std::unordered_map<std::string, VAsset*> cache;
    for (std::size_t i = 0; i < children.size(); ++i) {
        VAsset* child = children[i];
        if (!child) {
            bopper::Log::Warning("Null child found at " + std::to_string(i));
            continue;
        }
        // emplace leaves an existing entry alone, so of two children with the same id the earlier
        // one in `children` stays reachable and the later is only warned about.
        if (!cache.emplace(child->idFromParent, child).second) {
            bopper::Log::Warning("Duplicated idFromParent: " + child->idFromParent);
        }
    }
    _cache = std::move(cache);
    _hasCache = true;
}

VAsset* VContainer::GetChild(const std::string& id) {
    // Built once: later edits to `children` or to a child's id show up here only after another
    // RefreshCache.
    if (!_hasCache) RefreshCache();
    auto it = _cache.find(id);
    return it == _cache.end() ? nullptr : it->second;
}

}  // namespace ember::va2
