// AdNetworkPlacement: a named place of the game that shows rewarded ads, with the reward it gives.
#pragma once

#include <cstdint>
#include <string>

namespace bopper {

struct AdNetworkPlacement {
    // The placement every rewarded show without a name uses.
    static constexpr const char* kDefaultName = "DefaultRewardedVideo";

    std::string placementName;
    std::string rewardName;
    std::int32_t rewardAmount = 0;
};

}  // namespace bopper
