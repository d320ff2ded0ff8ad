// IronsourceConfigData: an advertising configuration handed over in code (SetConfig) in place of
// the configuration asset.
#pragma once

#include <string>

namespace Corvane::QuorumSDK::Core::AdUnits {

struct IronsourceConfigData {
    std::string appKey;
    bool consent = false;
    bool validIntegration = true;
    bool debugAdapters = true;
    bool pauseGameSound = true;
};

}  // namespace Corvane::QuorumSDK::Core::AdUnits
