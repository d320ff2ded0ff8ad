// IronSourceConfiguration: the advertising configuration asset ("ironsource"): the application
// keys of the advertising account (empty in the shipped asset: our own network needs none, and no
// key is ever built into the code), the consent flag (not used: the player's own answer is what
// the network is told), and the switches for validating the integration, the adapters' debug log
// and pausing the game's time and sound while a full-screen ad is open.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "sdk/adunits/IronsourceConfigData.h"

#include <optional>
#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

struct IronSourceConfiguration {
    std::string appKeyIos;
    std::string appKeyAndroid;
    bool consent = false;
    bool validIntegration = true;
    bool debugAdapters = true;
    bool pauseGameSound = true;

    // Set in code, it stands in for the asset.
    static inline std::optional<IronsourceConfigData> customConfig;

    const std::string& GetKey() const { return appKeyAndroid; }
    static void SetConfig(std::string appKey, bool consent, bool validateIntegration, bool debugAdapters,
                          bool pauseGameSound) {
        customConfig = IronsourceConfigData{std::move(appKey), consent, validateIntegration, debugAdapters, pauseGameSound};
    }

    static const bopper::reflect::ClassInfo<IronSourceConfiguration>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
