// AdsSink: where the advertisement requests of AdsService go — the ad units once the game
// has an advertising back end, or a test's stand-in. A sink owns the callbacks it is given
// and runs them when its ad closes, fails or rewards, never inside the request itself.
#pragma once

#include "services/FireEventAdsData.h"

#include <functional>
#include <vector>

namespace bopper {

using AdsCallback = std::function<void()>;

struct InterstitialRequest {
    AdsCallback successCallback;  // a shown ad was closed
    AdsCallback failCallback;     // an ad that was to be shown failed to show
    FireEventAdsData fireEventData;
};

struct RewardVideoRequest {
    AdsCallback onWatched;  // the reward was granted
    AdsCallback onFailed;   // no video could be shown
    AdsCallback onClosed;   // the video was closed
    FireEventAdsData fireEventData;
    // The video is on the screen: the player is watching, however long it takes, so the request
    // no longer waits for an answer with a time limit. May be left uncalled.
    AdsCallback onOpened;
};

class AdsSink {
public:
    virtual ~AdsSink() = default;
    virtual void RequestInterstitial(InterstitialRequest request) = 0;
    virtual void RequestRewardVideo(RewardVideoRequest request) = 0;
};

// Keeps every request, in order, so that a test can see what was asked for and play the
// part of the ad afterwards (for example by running an interstitial's success callback).
class AdsRequestRecorder : public AdsSink {
public:
    std::vector<InterstitialRequest> interstitials;
    std::vector<RewardVideoRequest> rewardVideos;

    void RequestInterstitial(InterstitialRequest request) override { interstitials.push_back(std::move(request)); }
    void RequestRewardVideo(RewardVideoRequest request) override { rewardVideos.push_back(std::move(request)); }
};

}  // namespace bopper
