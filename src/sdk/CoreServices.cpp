// CoreServices: the table.
#include "sdk/CoreServices.h"

#include "sdk/ConfigurationService.h"
#include "sdk/Development.h"
#include "sdk/StartupServiceAttribute.h"
#include "sdk/ServiceConfigurationAttribute.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/FirebaseMessagingService.h"
#include "sdk/firebase/FirebaseRemoteConfigService.h"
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
    registry.Register<FirebaseMessagingService>(
        module, "Corvane::QuorumSDK::Core::FirebaseMessagingService",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<FirebaseMessagingConfig>("FirebaseMessagingConfig")});
    registry.Register<FirebaseRemoteConfigService>(
        module, "Corvane::QuorumSDK::Core::FirebaseRemoteConfigService",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<RemoteConfig>("FirebaseRemoteConfig")});
}

}  // namespace Corvane::QuorumSDK::Core
