// CollectorT: a collector of items of type T — the authored list, and caches that find an item or
// its position among the sorted ids by its text id. Lookups after the first refresh allocate
// nothing; the caches are rebuilt when the list's length changes or Refresh is called.
#pragma once

#include "corelib/CollectorBase.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com::vellum {

template <class T>
class CollectorT : public CollectorBase {
public:
    using CollectorBase::CollectorBase;

    // The authored items; sorted by id on every refresh.
    std::vector<T> list;

    // The id of `item`; none for a missing item.
    virtual std::optional<std::string> GetId(const T& item) const = 0;

    // Rebuilds the caches: missing items and repeated ids are warned (the first item keeps its
    // id), then `list` is sorted by id, missing items last.
    void Refresh() override {
        std::map<std::string, T, std::less<>> map;
        std::vector<std::pair<std::optional<std::string>, T>> keyed;
        keyed.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::optional<std::string> id = GetId(list[i]);
            if (!id) bopper::Log::Warning(ToString() + " Asset is null at: " + std::to_string(i));
            else if (!map.emplace(*id, list[i]).second) bopper::Log::Warning(ToString() + " Duplicated asset with id: " + *id);
            keyed.emplace_back(std::move(id), std::move(list[i]));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
            return *a.first < *b.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].second);
        cacheIds.clear();
        cacheIds.reserve(map.size());
        for (const auto& entry : map) cacheIds.push_back(entry.first);
        cacheMap = std::move(map);
        _cachedCount = list.size();
        _cached = true;
    }

    // The position of `id` among the sorted ids; -1 for an empty or unknown id. Refreshes first
    // when there is no cache or the list's length changed since the last refresh (so a list that
    // holds a repeated id is not refreshed, and warned about, on every call).
    int IndexOf(std::string_view id) {
        if (id.empty()) return -1;
        if (!_cached || _cachedCount != list.size()) Refresh();
        const auto found = std::lower_bound(cacheIds.begin(), cacheIds.end(), id, [](const std::string& a, std::string_view b) { return a < b; });
        return found != cacheIds.end() && *found == id ? static_cast<int>(found - cacheIds.begin()) : -1;
    }

    // The id at `index` of the sorted ids; empty, with an error, outside them.
    std::string GetIdAt(int index) {
        if (!_cached) Refresh();
        if (index < 0 || static_cast<std::size_t>(index) >= cacheIds.size()) {
            bopper::Log::Error(ToString() + " | GetIdAt | no id at " + std::to_string(index) + " of " + std::to_string(cacheIds.size()));
            return {};
        }
        return cacheIds[static_cast<std::size_t>(index)];
    }

    // The item with `id`; a default item (none) when there is no such id.
    T Get(std::string_view id) {
        if (!_cached) Refresh();
        const auto found = cacheMap.find(id);
        return found != cacheMap.end() ? found->second : T{};
    }

    const std::vector<std::string>& CacheIds() const { return cacheIds; }

protected:
    std::map<std::string, T, std::less<>> cacheMap;
    std::vector<std::string> cacheIds;

private:
    std::size_t _cachedCount = 0;
    bool _cached = false;
};

}  // namespace com::vellum
