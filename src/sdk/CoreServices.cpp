// CoreServices: the table.
#include "sdk/CoreServices.h"

#include "engine/core/RuntimePlatform.h"
#include "sdk/ConfigurationService.h"
#include "sdk/Development.h"
#include "sdk/ServiceConfigurationAttribute.h"
#include "sdk/StartupServiceAttribute.h"
#include "sdk/ServiceConfigurationAttribute.h"
#include "sdk/analytics/AdsAnalytics.h"
#include "sdk/analytics/AdsContext.h"
#include "sdk/analytics/EngagementAnalytics.h"
#include "sdk/analytics/EngagementContext.h"
#include "sdk/analytics/IAPAnalytics.h"
#include "sdk/analytics/IAPContext.h"
#include "sdk/appsflyer/AppsflyerAndroidService.h"
#include "sdk/appsflyer/AppsflyerConfiguration.h"
#include "sdk/appsflyer/AppsflyerDesktopService.h"
#include "sdk/appsflyer/AppsflyerIosService.h"
#include "sdk/appsflyer/AppsflyerMacService.h"
#include "sdk/appsflyer/AppsflyerService.h"
#include "sdk/appsflyer/AppsflyerWindowsService.h"
#include "sdk/adunits/IronSourceInterstitial.h"
#include "sdk/adunits/IronSourceRewardedVideo.h"
#include "sdk/adunits/IronSourceService.h"
#include "sdk/adunits/IronsourceBanner.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/FirebaseMessagingService.h"
#include "sdk/firebase/FirebaseRemoteConfigService.h"
#include "sdk/firebase/GoogleServiceChecker.h"
#include "sdk/InjectServiceAttribute.h"
#include "sdk/TypeRegistry.h"
#include "sdk/Utils.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Corvane::QuorumSDK::Core {

// Fills the type registry with the SDK's service classes, each with the markers that decide what
// happens to it. InjectServiceAttribute makes Bootstrap create an instance,
// StartupServiceAttribute makes it call Startup a frame later, and ServiceConfigurationAttribute
// tells ConfigurationService which asset to read and as which class. Bootstrap sorts stably by
// Order, so among equals the sequence of calls here is the order of creation. InitBootstrap runs
// this before it searches for marked types.
void CoreServices::Register() {
    TypeRegistry& registry = TypeRegistry::Instance();
    const std::string module(Utils::kSdkModule);
    // Log is static and works before this instance exists. The instance lets callers find the
    // logger as a service, for example through IDebug.
    registry.Register<Development>(module, "Corvane::QuorumSDK::Core::Development", {InjectServiceAttribute::Make()});
    // Created ahead of the services below that share its Order, so they can look it up while they
    // are being made.
    registry.Register<ConfigurationService>(module, "Corvane::QuorumSDK::Core::ConfigurationService",
                                            {InjectServiceAttribute::Make()});
    registry.Register<AdsAnalytics>(module, "Corvane::QuorumSDK::Core::AdsAnalytics", {InjectServiceAttribute::Make()});
    registry.Register<AdsContext>(module, "Corvane::QuorumSDK::Core::AdsContext", {InjectServiceAttribute::Make()});
    registry.Register<EngagementAnalytics>(module, "Corvane::QuorumSDK::Core::EngagementAnalytics",
                                           {InjectServiceAttribute::Make()});
    registry.Register<EngagementContext>(module, "Corvane::QuorumSDK::Core::EngagementContext",
                                         {InjectServiceAttribute::Make()});
    // Marked for start-up but with nothing to start: the container passes it over.
    registry.Register<IAPAnalytics>(module, "Corvane::QuorumSDK::Core::IAPAnalytics",
                                    {InjectServiceAttribute::Make(), StartupServiceAttribute::Make()});
    registry.Register<IAPContext>(module, "Corvane::QuorumSDK::Core::IAPContext", {InjectServiceAttribute::Make()});
    // This package name gates four entries, the checker and the three Firebase services below, so
    // one switch turns them all off.
    registry.Register<GoogleServiceChecker>(
        module, "Corvane::QuorumSDK::Core::GoogleServiceChecker",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make()});
    // The attribution back end: one variant per platform, all configured by the base's asset.
    const TypeInfo& appsflyer = registry.Register<AppsflyerService>(
        module, "Corvane::QuorumSDK::Core::AppsflyerService",
        {ServiceConfigurationAttribute::Make<AppsflyerConfiguration>("appsflyer")});
    // The class travels as an empty std::type_identity value, since a generic lambda deduces its
    // types from arguments; decltype then unpacks it.
    const auto appsflyerVariant = [&](auto tag, const char* name, bopper::RuntimePlatform platform,
                                      std::string sceneObjectName) {
        using Variant = typename decltype(tag)::type;
        // InjectService compares TargetPlatform with the running platform, so at most one variant
        // is made. On Android the other four return early there; they still carry the start-up
        // marker, but DelayInjectService finds no instance of them and moves on.
        registry.Register<Variant>(module, name,
                                   {InjectServiceAttribute::Make({.TargetPlatform = static_cast<std::int32_t>(platform),
                                                                  .Package = "CorAppsflyers",
                                                                  .SceneObjectName = std::move(sceneObjectName)}),
                                    StartupServiceAttribute::Make()},
                                   &appsflyer);
    };
    // For a component variant this name replaces the class name on its scene object, so a lookup
    // by name must use AppsFlyerObject.
    appsflyerVariant(std::type_identity<AppsflyerAndroidService>{}, "Corvane::QuorumSDK::Core::AppsflyerAndroidService",
                     bopper::RuntimePlatform::Android, "AppsFlyerObject");
    appsflyerVariant(std::type_identity<AppsflyerIosService>{}, "Corvane::QuorumSDK::Core::AppsflyerIosService",
                     bopper::RuntimePlatform::IPhone, "AppsFlyerObject");
    appsflyerVariant(std::type_identity<AppsflyerMacService>{}, "Corvane::QuorumSDK::Core::AppsflyerMacService",
                     bopper::RuntimePlatform::MacEditor, "");
    appsflyerVariant(std::type_identity<AppsflyerWindowsService>{}, "Corvane::QuorumSDK::Core::AppsflyerWindowsService",
                     bopper::RuntimePlatform::WindowsEditor, "");
    appsflyerVariant(std::type_identity<AppsflyerDesktopService>{}, "Corvane::QuorumSDK::Core::AppsflyerDesktopService",
                     bopper::RuntimePlatform::LinuxDesktop, "");
    // The only entry here that sets an Order. At -100001 it is created before any service with a
    // higher value, despite its late place in the table. Order governs creation only:
    // DelayInjectService does not sort by it.
    registry.Register<FirebaseAnalyticsService>(
        module, "Corvane::QuorumSDK::Core::FirebaseAnalyticsService",
        {InjectServiceAttribute::Make({.Order = -100001, .Package = "CorFirebase_Dotnet4"}),
         StartupServiceAttribute::Make()});
    // The marker fixes the asset's class as well as its name: GetConfiguration asked for anything
    // but FirebaseMessagingConfig logs an error and returns nothing.
    registry.Register<FirebaseMessagingService>(
        module, "Corvane::QuorumSDK::Core::FirebaseMessagingService",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<FirebaseMessagingConfig>("FirebaseMessagingConfig")});
    // The asset name is given explicitly and need not match the class: the asset
    // FirebaseRemoteConfig is read as a RemoteConfig.
    registry.Register<FirebaseRemoteConfigService>(
        module, "Corvane::QuorumSDK::Core::FirebaseRemoteConfigService",
        {InjectServiceAttribute::Make({.Package = "CorFirebase_Dotnet4"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<RemoteConfig>("FirebaseRemoteConfig")});
    // The ad units, then the service that starts the advertising network.
    registry.Register<AdUnits::IronSourceInterstitial>(module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceInterstitial",
                                                       {InjectServiceAttribute::Make()});
    registry.Register<AdUnits::IronSourceRewardedVideo>(module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceRewardedVideo",
                                                        {InjectServiceAttribute::Make()});
    registry.Register<AdUnits::IronsourceBanner>(module, "Corvane::QuorumSDK::Core::AdUnits::IronsourceBanner",
                                                 {InjectServiceAttribute::Make()});
    // Registered after the units, so at an equal Order they are already in m_Services when this
    // one is made.
    registry.Register<AdUnits::IronSourceService>(
        module, "Corvane::QuorumSDK::Core::AdUnits::IronSourceService",
        {InjectServiceAttribute::Make({.Package = "CorIronSource"}), StartupServiceAttribute::Make(),
         ServiceConfigurationAttribute::Make<AdUnits::IronSourceConfiguration>("ironsource")});
}

}  // namespace Corvane::QuorumSDK::Core
