// AppsflyerAndroidService: the attribution back end on Android phones; its conversion report
// also sends "af_android_conversion".
// Its Init starts our own back end (AppsflyerService::StartBackEnd); the keys are not needed there.
#pragma once

#include "sdk/appsflyer/AppsflyerService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class AppsflyerAndroidService : public AppsflyerService {
public:
    void Init(std::string_view /*devKey*/, std::string_view /*appId*/) override { StartBackEnd(); }
    void onConversionDataSuccess(std::string_view conversionData) override {
        AppsflyerService::onConversionDataSuccess(conversionData);
        LogEvent("af_android_conversion");
    }
};

}  // namespace Corvane::QuorumSDK::Core
