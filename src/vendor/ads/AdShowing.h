// AdShowing: the full-screen ad on the screen now: its format, its placement, how long it runs
// before it can be closed (or, with nobody to close it, before it closes by itself).
#pragma once

#include <string>

namespace bopper {

enum class AdFormat { Interstitial, RewardedVideo };

struct AdShowing {
    AdFormat format = AdFormat::Interstitial;
    std::string placementName;
    double seconds = 0.0;
    // The network's clock when it came up.
    double startedAt = 0.0;
};

}  // namespace bopper
