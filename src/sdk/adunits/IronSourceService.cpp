// IronSourceService: the network's start from the configuration, and the player's consent.
#include "sdk/adunits/IronSourceService.h"

#include "sdk/Bootstrap.h"
#include "sdk/ConfigurationService.h"
#include "sdk/adunits/AdUnitSupport.h"
#include "vendor/ads/AdNetwork.h"
#include "vendor/ads/AdNetworkSettings.h"

#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core::AdUnits {

// Brings the advertising network up from one of two configuration sources and keeps the resulting
// status. Startup takes the static customConfig first, then the asset from ConfigurationService,
// and passes the chosen values to InitService; with neither, the service ends as Unvailable.
// PauseGameSound later follows the same order of sources. Reflection ties six field names to the
// members of the asset's type, in a table built on the first call and reused afterwards.
const bopper::reflect::ClassInfo<IronSourceConfiguration>& IronSourceConfiguration::Reflection() {
    static const bopper::reflect::ClassInfo<IronSourceConfiguration> info{
        bopper::reflect::Field("appKeyIos", &IronSourceConfiguration::appKeyIos),
        bopper::reflect::Field("appKeyAndroid", &IronSourceConfiguration::appKeyAndroid),
        bopper::reflect::Field("consent", &IronSourceConfiguration::consent),
        bopper::reflect::Field("validIntegration", &IronSourceConfiguration::validIntegration),
        bopper::reflect::Field("debugAdapters", &IronSourceConfiguration::debugAdapters),
        bopper::reflect::Field("pauseGameSound", &IronSourceConfiguration::pauseGameSound),
    };
    return info;
}

void IronSourceService::Startup() {
    // The consent of the configuration is not the player's: the network is told what the player
    // answered when asked, and "not personalised" until they are.
    const bool consent =
        bopper::AdNetworkSettings::StoredConsent(bopper::AdNetwork::For(GetEngine()).SettingsStore()).value_or(false);
    if (const auto& custom = IronSourceConfiguration::customConfig) {
        AdUnitSupport::Write("Use custom IronSource config", bopper::LogLevel::Log);
        // Returning here leaves `configuration` empty, so later readers must look at customConfig
        // first, as PauseGameSound does.
        InitService(custom->appKey, consent, custom->debugAdapters, custom->validIntegration);
        return;
    }
    ConfigurationService* configurations = Bootstrap::GetService<ConfigurationService>();
    // A missing ConfigurationService and a missing asset both give nullopt and so end in the same
    // error below.
    configuration = configurations ? configurations->GetConfiguration<IronSourceService, IronSourceConfiguration>()
                                   : std::nullopt;
    if (configuration) {
        InitService(configuration->GetKey(), consent, configuration->debugAdapters, configuration->validIntegration);
        return;
    }
    AdUnitSupport::Write("Missing configuration, IronSource initliazing is failed.", bopper::LogLevel::Error);
    serviceStatus = ServiceStatus::Unvailable;
}

// The order matters: consent and adapter debugging are set before Init so that the network starts
// with them, and the status changes before the observers are told, so one that calls GetStatus
// from its callback already reads Available.
void IronSourceService::InitService(std::string_view key, bool consent, bool debugAdapters, bool validateIntegration) {
    bopper::AdNetwork& network = bopper::AdNetwork::For(GetEngine());
    network.SetConsent(consent);
    // Debugging is only ever switched on here; false leaves the network's setting as it is.
    if (debugAdapters) network.SetAdaptersDebug(true);
    network.Init(key, std::vector<std::string>{"rewardedvideo", "interstitial", "offerwall", "banner"});
    if (validateIntegration) network.ValidateIntegration();
    serviceStatus = ServiceStatus::Available;
    // Without a container instance the service is still Available, but no observer hears of it.
    if (Bootstrap::Instance) Bootstrap::Instance->OnServiceUpdate(ServiceInstance(*this));
}

// A custom configuration wins even when an asset was read earlier. With pauseGameSound false in
// the custom one and true in the asset, the result is false; with neither present it is true.
bool IronSourceService::PauseGameSound() const {
    if (IronSourceConfiguration::customConfig) return IronSourceConfiguration::customConfig->pauseGameSound;
    return configuration ? configuration->pauseGameSound : true;
}

void IronSourceService::OnApplicationPause(bool paused) { bopper::AdNetwork::For(GetEngine()).ForwardApplicationPause(paused); }

}  // namespace Corvane::QuorumSDK::Core::AdUnits
