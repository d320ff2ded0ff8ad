// IInterstitialAds: full-screen ads between two moments of play: load one, show it (waiting a
// while for one when none is ready), and hear how it went.
#pragma once

#include "engine/events/ListenerList.h"
#include "sdk/analytics/AdsContext.h"

#include <string>
#include <string_view>

namespace Corvane::QuorumSDK::Core::AdUnits {

class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowInterstitial(std::string_view placementName) = 0;
    // The AdsContext service; null when there is none.
    virtual AdsContext* Context() const = 0;
    // The text says why.
    virtual bopper::ListenerList<void(const std::string&)>& onInterstitialAdLoadFailedEvent() = 0;
    virtual bopper::ListenerList<void(const std::string&)>& onInterstitialAdShowFailedEvent() = 0;
    virtual bopper::ListenerList<void()>& onInterstitialAdShowSucceededEvent() = 0;
    virtual bopper::ListenerList<void()>& onInterstitialAdReadyEvent() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bopper::ListenerList<void()>& onInterstitialAdClosedEvent() = 0;
    // A show request is being worked on.
    virtual bool IsLoading() const = 0;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
