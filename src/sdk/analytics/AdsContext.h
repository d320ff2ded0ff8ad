// AdsContext: the parameters of the advertising events, filled by the caller of an ad request
// before the ad units report its steps.
#pragma once

#include "sdk/PlainService.h"

#include <cstdint>
#include <string>

namespace Corvane::QuorumSDK::Core {

class AdsContext : public PlainService {
public:
    std::string SongACMId;
    std::string SongName;
    std::string SongUnlockType;
    std::string Connection;
    std::string Location;
    std::int32_t AccumulatedCount = 0;
    std::string Reward;
};

}  // namespace Corvane::QuorumSDK::Core
