// FirebaseRemoteConfigService: the SDK layer's remote-configuration service. Started by the
// container, it reads its asset ("FirebaseRemoteConfig") and comes up with the dependency check;
// once enabled it installs the asset's default parameters in the back end (an entry without a key
// is skipped with a warning), which then lists them among its keys. It offers fetching (kept for
// the asset's remoteConfigFetchTimeExpire hours), activating and reading the parameters. The
// game's own remote configuration (FirebaseManager) talks to the back end directly.
//
// Holds: its configuration asset (none when it is missing). Every line it writes carries the tag
// "[RemoteConfig] ".
#pragma once

#include "sdk/firebase/ConfigValue.h"
#include "sdk/firebase/FirebaseService.h"
#include "sdk/firebase/RemoteConfig.h"
#include "sdk/firebase/TaskStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::QuorumSDK::Core {

class FirebaseRemoteConfigService : public FirebaseService {
public:
    std::optional<RemoteConfig> configuration;

    // Reads the asset, then starts as every Firebase-shaped service does.
    void Startup() override;
    // Fetches; `onComplete`, when given, runs on the main thread when the fetch has ended. Nothing
    // is activated until ActivateFetched.
    void FetchAndActivate(std::function<void(TaskStatus)> onComplete = {});
    void ActivateFetched();
    std::vector<std::string> GetKeys() const;
    ConfigValue GetValue(std::string_view name) const;

protected:
    std::string_view ServiceName() const override { return "Firebase Remote Config"; }
    void OnServiceEnabled() override;
};

}  // namespace Corvane::QuorumSDK::Core
