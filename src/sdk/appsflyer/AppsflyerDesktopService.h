// AppsflyerDesktopService: the attribution back end in our desktop player on Linux, so that the
// desktop game has one too. It needs no dev key: the back end is our own.
// Its Init starts our own back end (AppsflyerService::StartBackEnd); the keys are not needed there.
#pragma once

#include "sdk/appsflyer/AppsflyerService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class AppsflyerDesktopService : public AppsflyerService {
public:
    void Init(std::string_view /*devKey*/, std::string_view /*appId*/) override { StartBackEnd(); }
};

}  // namespace Corvane::QuorumSDK::Core
