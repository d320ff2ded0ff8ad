// IronSourceService: starts the advertising network. Started by the container, it takes the
// configuration set in code (SetConfig) or else the "ironsource" asset, tells the network the
// player's answer to personalised ads (stored in the settings; no answer yet counts as no), and
// initialises it with the key and the ad units "rewardedvideo", "interstitial", "offerwall",
// "banner"; it then is Available and tells the container's observers. Without any configuration
// it writes "Missing configuration, IronSource initliazing is failed." and is Unvailable, and the
// units' loads wait for ever. The application's pause reaches the network through it.
//
// Holds: the configuration asset read (none with a custom one or without the asset), the status.
// Publishes: OnServiceUpdate (through the container) once it is up.
#pragma once

#include "engine/core/Component.h"
#include "sdk/IStartup.h"
#include "sdk/IStatefulService.h"
#include "sdk/adunits/IronSourceConfiguration.h"

#include <optional>
#include <string_view>

namespace Corvane::QuorumSDK::Core::AdUnits {

class IronSourceService : public bopper::Component, public IStartup, public IStatefulService {
public:
    std::optional<IronSourceConfiguration> configuration;
    ServiceStatus serviceStatus = ServiceStatus::None;

    void Startup() override;
    void InitService(std::string_view key, bool consent, bool debugAdapters, bool validateIntegration);
    ServiceStatus GetStatus() const override { return serviceStatus; }
    // The switch the units' pause reads: the custom configuration's, else the asset's; on by default.
    bool PauseGameSound() const;

protected:
    void OnApplicationPause(bool paused) override;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
