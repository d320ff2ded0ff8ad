// ReadCatalogueEntries: a list of authored or remote entries read one entry at a time, so that a
// broken entry is skipped with a one-line reason in the log and the others stay.
#pragma once

#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/resources/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

// `where` names the list in the log ("[SongSelectionModeData] | _dataList"). `problem`, when
// given, says what is wrong with an entry that read well but cannot be used (empty when
// nothing). A null list is an empty one; anything else that is not a list is an error. Past
// kMaxReportedEntries skipped entries the rest are counted in one last line, so that a document
// of many broken rows cannot flood the log.
inline constexpr std::size_t kMaxReportedEntries = 20;

template <reflect::Reflected T>
std::vector<T> ReadCatalogueEntries(const nlohmann::json& list, std::string_view where,
                                    const std::function<std::string(const T&)>& problem = {}) {
    std::vector<T> entries;
    if (list.is_null()) return entries;
    if (!list.is_array()) {
        Log::Error(std::string(where) + " is not a list (" + JsonDocument::Excerpt(list) + "); nothing is read");
        return entries;
    }
    entries.reserve(list.size());
    std::size_t skipped = 0;
    const auto skip = [&](const std::string& line) {
        if (++skipped <= kMaxReportedEntries) Log::Warning(line);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The entry's id, when it has a readable one, so that the line says which entry it was.
        std::string name = std::string(where) + "[" + std::to_string(i) + "]";
        if (list[i].is_object())
            for (const char* key : {"_id", "Id"})
                if (auto it = list[i].find(key); it != list[i].end() && it->is_string())
                    name += " " + JsonDocument::Excerpt(*it, 40);
        T entry{};
        try {
            reflect::ReadObject(list[i], entry);
        } catch (const reflect::JsonError& e) {
            skip(name + " is skipped: " + e.Message());
            continue;
        }
        if (problem) {
            const std::string reason = problem(entry);
            if (!reason.empty()) {
                skip(name + " is skipped: " + reason);
                continue;
            }
        }
        entries.push_back(std::move(entry));
    }
    if (skipped > kMaxReportedEntries)
        Log::Warning(std::string(where) + ": " + std::to_string(skipped - kMaxReportedEntries) +
                     " more entries are skipped");
    return entries;
}

}  // namespace bopper
