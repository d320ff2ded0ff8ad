// PlaceholderAdSink: the advertisement sink of a run that has no advertising network — every
// rewarded request shows our own PlaceholderAd, promoting another of the listed songs each time
// (never the one the request is about, nor the tutorial); interstitials are let go quietly, and
// none of their callbacks runs. A rewarded request made while an advertisement is showing is ignored with a
// warning (the service's answer time limit then fails it), as an ad unit ignores a second show.
//
// Holds: the scene manager the advertisements are made in and the store with the songs' icons
// (neither owned; both outlive the sink's use), the advertisement showing (if any).
#pragma once

#include "engine/events/Lifetime.h"
#include "services/AdsSink.h"

#include <cstddef>

namespace bopper {

class AssetStore;
class PlaceholderAd;
class SceneManager;

class PlaceholderAdSink final : public AdsSink {
public:
    PlaceholderAdSink(SceneManager& scenes, const AssetStore& store) : _scenes(scenes), _store(store) {}

    void RequestInterstitial(InterstitialRequest request) override;
    void RequestRewardVideo(RewardVideoRequest request) override;

    // The advertisement on the screen now; null when none is.
    PlaceholderAd* Showing() const;

private:
    SceneManager& _scenes;
    const AssetStore& _store;
    PlaceholderAd* _showing = nullptr;
    LivenessToken _showingAlive;
    // Where the next promotion starts looking in the song list.
    std::size_t _nextPromoted = 0;
};

}  // namespace bopper
