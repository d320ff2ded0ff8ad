// EngagementContext: the parameters of the song events, filled by their caller before an event is
// sent; a text left empty is sent as a value that was never set.
#pragma once

#include "sdk/PlainService.h"

#include <cstdint>
#include <string>

namespace Corvane::QuorumSDK::Core {

class EngagementContext : public PlainService {
public:
    std::string SongACMId;
    std::string SongName;
    std::string SongMode;
    std::int32_t SongOrder = 0;
    std::string SongUnlockType;
    std::string SongPlayType;
    std::string Connection;
    std::string Location;
    std::int32_t AccumulatedCount = 0;
    std::int32_t SongPlayTime = 0;
    std::int32_t SongProgress = 0;
    std::int32_t SongScore = 0;
    std::int32_t SongLastNote = 0;
    std::int32_t SongPlayTimeMIDI = 0;
    std::int32_t CurrencyEarned = 0;
    std::string ObstacleType;
    std::string AbleToRevive;
};

}  // namespace Corvane::QuorumSDK::Core
