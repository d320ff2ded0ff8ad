// AppsflyerMacService: the attribution back end in the authoring tool on macOS.
// Its Init starts our own back end (AppsflyerService::StartBackEnd); the keys are not needed there.
#pragma once

#include "sdk/appsflyer/AppsflyerService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class AppsflyerMacService : public AppsflyerService {
public:
    void Init(std::string_view /*devKey*/, std::string_view /*appId*/) override { StartBackEnd(); }
};

}  // namespace Corvane::QuorumSDK::Core
