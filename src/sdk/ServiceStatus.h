// ServiceStatus: how ready a service is.
#pragma once

namespace Corvane::QuorumSDK::Core {

enum class ServiceStatus {
    None = 0,
    Initializing = 1,
    Available = 2,
    Unvailable = 3,
};

}  // namespace Corvane::QuorumSDK::Core
