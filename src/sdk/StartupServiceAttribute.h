// StartupServiceAttribute: marks a service class the container starts (IStartup::Startup) one
// frame after it injected its services.
#pragma once

#include "sdk/TypeRegistry.h"

#include <memory>

namespace Corvane::QuorumSDK::Core {

class StartupServiceAttribute : public Marker {
public:
    static std::shared_ptr<const Marker> Make() { return std::make_shared<StartupServiceAttribute>(); }
};

}  // namespace Corvane::QuorumSDK::Core
