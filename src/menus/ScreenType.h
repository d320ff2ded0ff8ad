// ScreenType: the screens of the entry scene; a session remembers the one that built it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bopper {

enum class ScreenType : std::int32_t {
    Loading = 0,
    Entry = 1,
    StoryMode = 2,
    SongSelectionMode = 3,
    Creative = 4,
};

// "Loading", "Entry", "StoryMode", "SongSelectionMode", "Creative"; empty outside the enumeration.
constexpr std::string_view ScreenTypeName(ScreenType type) {
    switch (type) {
        case ScreenType::Loading: return "Loading";
        case ScreenType::Entry: return "Entry";
        case ScreenType::StoryMode: return "StoryMode";
        case ScreenType::SongSelectionMode: return "SongSelectionMode";
        case ScreenType::Creative: return "Creative";
    }
    return {};
}

// The screen with this name (exact); none for another word.
constexpr std::optional<ScreenType> ScreenTypeNamed(std::string_view name) {
    for (ScreenType type : {ScreenType::Loading, ScreenType::Entry, ScreenType::StoryMode,
                            ScreenType::SongSelectionMode, ScreenType::Creative})
        if (ScreenTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace bopper
