// CoreServices: the table.
#include "sdk/CoreServices.h"

#include "sdk/ConfigurationService.h"
#include "sdk/Development.h"
#include "sdk/ServiceConfigurationAttribute.h"
#include "sdk/StartupServiceAttribute.h"
#include "sdk/adunits/IronSourceInterstitial.h"
#include "sdk/adunits/IronSourceRewardedVideo.h"
#include "sdk/adunits/IronSourceService.h"
#include "sdk/adunits/IronsourceBanner.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/GoogleServiceChecker.h"
#include "sdk/InjectServiceAttribute.h"
#include "sdk/TypeRegistry.h"
#include "sdk/Utils.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

void CoreServices::Register() {
    TypeRegistry& registry = TypeRegistry::Instance();
    const std::string module(Utils::kSdkModule);
    registry.Register<Development>(module, "Corvane::QuorumSDK::Core::Development", {InjectServiceAttribute::Make()});
    registry.Register<ConfigurationService>(module, "Corvane::QuorumSDK::Core::ConfigurationService",
                                            {InjectServiceAttribute::Make()});
    registry.Register<GoogleServiceChecker>(
        module, "Corvane::QuorumSDK::Core::GoogleServiceChecker",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make()});
    registry.Register<FirebaseAnalyticsService>(
        module, "Corvane::QuorumSDK::Core::FirebaseAnalyticsService",
        {InjectServiceAttribute::Make({.Order = -100001, .Package = "CorFirebase_Dotnet4"}),
         StartupServiceAttribute::Make()});
    // The ad units, then the service that starts the advertising network.
    registry.Register<AdUnits::IronSourceInterstitial>(module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceInterstitial",
                                                       {InjectServiceAttribute::Make()});
    registry.Register<AdUnits::IronSourceRewardedVideo>(module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceRewardedVideo",
                                                        {InjectServiceAttribute::Make()});
    registry.Register<AdUnits::IronsourceBanner>(module, "Corvane::QuorumSDK::Core::AdUnits::IronsourceBanner",
                                                 {InjectServiceAttribute::Make()});
    registry.Register<AdUnits::IronSourceService>(
        module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceService",
        {InjectServiceAttribute::Make({.Package = "CorIronSource"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<AdUnits::IronSourceConfiguration>("ironsource")});
}

}  // namespace Corvane::QuorumSDK::Core
