// AdPlacement: a place of the game that shows rewarded videos, and the reward it gives.
#pragma once

#include <cstdint>
#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

struct AdPlacement {
    std::string PlacementName;
    std::string RewardName;
    std::int32_t RewardAmount = 0;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
