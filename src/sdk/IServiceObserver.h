// IServiceObserver: told when a service changed its status (and, on subscribing, of every service
// already registered).
#pragma once

namespace Corvane::QuorumSDK::Core {

class ServiceInstance;

class IServiceObserver {
public:
    virtual ~IServiceObserver() = default;
    virtual void OnServiceUpdate(const ServiceInstance& service) = 0;
};

}  // namespace Corvane::QuorumSDK::Core
