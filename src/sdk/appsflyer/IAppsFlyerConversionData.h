// IAppsFlyerConversionData: what the attribution back end reports about how the game was reached:
// the install's conversion data and the app-open attribution, each as a JSON text, or why it
// could not be had.
#pragma once

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(std::string_view conversionData) = 0;
    virtual void onConversionDataFail(std::string_view error) = 0;
    virtual void onAppOpenAttribution(std::string_view attributionData) = 0;
    virtual void onAppOpenAttributionFailure(std::string_view error) = 0;
};

}  // namespace Corvane::QuorumSDK::Core
