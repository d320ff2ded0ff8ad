// AdNetworkError: why the ad network could not load or show an ad: a numeric code and a
// description, as its failure events carry them.
#pragma once

#include <string>

namespace bopper {

struct AdNetworkError {
    // A show with no ad loaded, and a load that found no ad ("no fill").
    static constexpr int kNoAdsToShow = 509;
    // A request before Init, or for an ad unit Init did not name.
    static constexpr int kNotInitialized = 510;
    // The ad was there but did not come up (the failEvery setting).
    static constexpr int kShowFailed = 520;
    // A load while the device had no network.
    static constexpr int kNoInternet = 521;
    // A full-screen show while another full-screen ad is on the screen.
    static constexpr int kAlreadyShowing = 522;

    int code = 0;
    std::string description;
};

}  // namespace bopper
