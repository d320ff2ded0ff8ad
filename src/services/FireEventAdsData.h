// FireEventAdsData: the analytics context of one advertisement request. Every field may be
// empty; the match fills only SongName (the session's current song).
#pragma once

#include <cstdint>
#include <string>

namespace bopper {

// Every field has a default so callers name only what they fill: {.SongName = song}.
struct FireEventAdsData {
    std::string SongACMId{};
    std::string SongName{};
    std::string SongUnlockType{};
    std::string Connection{};
    std::string Location{};
    std::int32_t AccumulatedCount = 0;
    std::string Reward{};
};

}  // namespace bopper
