// FirebaseRemoteConfigService: the defaults, and the calls it passes to the back end.
#include "sdk/firebase/FirebaseRemoteConfigService.h"

#include "sdk/Bootstrap.h"
#include "sdk/ConfigurationService.h"
#include "sdk/Development.h"
#include "sdk/firebase/RemoteConfigBackend.h"

#include <chrono>
#include <utility>

namespace Corvane::QuorumSDK::Core {
namespace {

// Feeds the asset's default parameters to the remote-config back end and passes fetching,
// activating and reading on to it. Startup loads the asset before the base class starts its wait,
// since OnServiceEnabled reads it once the check has passed. The back end is looked up anew for
// each call and no pointer to it is kept. Fetched values stay out of GetKeys and GetValue until
// ActivateFetched has run.
void Write(std::string_view s, bopper::LogLevel type = bopper::LogLevel::Log) {
    Development::Log("[RemoteConfig] " + std::string(s), type);
}

}  // namespace

void FirebaseRemoteConfigService::Startup() {
    if (auto* configurations = Bootstrap::GetService<ConfigurationService>())
        configuration = configurations->GetConfiguration<FirebaseRemoteConfigService, RemoteConfig>();
    FirebaseService::Startup();
}

void FirebaseRemoteConfigService::OnServiceEnabled() {
    std::vector<std::pair<std::string, TypedValue>> defaults;
    if (configuration) {
        for (const Config& config : configuration->DefaultConfigs) {
            if (config.Key.empty()) {
                Write("[RemoteConfig] key is null => ignore", bopper::LogLevel::Warning);
                continue;
            }
            TypedValue value = config.GetValue();
            Write("[RemoteConfig] SetDefault " + config.Key + " = " + ConfigValue::TextOf(value));
            defaults.emplace_back(config.Key, std::move(value));
        }
    }
    // Called with an empty list too, which clears the defaults the back end held before. A key
    // listed twice in the asset ends up with its last value.
    if (RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance()) backend->SetDefaultsAsync(defaults);
    Write("RemoteConfig configured and ready!");
}

void FirebaseRemoteConfigService::FetchAndActivate(std::function<void(TaskStatus)> onComplete) {
    Write("FetchAndActivate...");
    RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
    // Without an engine there is no back end: the fetch does not start and onComplete is not run.
    if (!backend) return;
    // The asset gives hours and the back end takes seconds, so 0.5 becomes 1800. With 0, or no
    // asset, the back end does not answer from its earlier fetch.
    const double hours = configuration ? configuration->remoteConfigFetchTimeExpire : 0.0;
    backend->FetchAsync(std::chrono::duration<double>(hours * 3600.0), [onComplete](TaskStatus status) {
        if (onComplete) onComplete(status);
    });
}

void FirebaseRemoteConfigService::ActivateFetched() {
    Write("ActivateFetched...");
    if (RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance()) backend->ActivateAsync();
}

std::vector<std::string> FirebaseRemoteConfigService::GetKeys() const {
    const RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
    return backend ? backend->Keys() : std::vector<std::string>{};
}

ConfigValue FirebaseRemoteConfigService::GetValue(std::string_view name) const {
    const RemoteConfigBackend* backend = RemoteConfigBackend::DefaultInstance();
    return backend ? backend->GetValue(name) : ConfigValue{};
}

}  // namespace Corvane::QuorumSDK::Core
