// ServiceObserver: a component that hears of the container's services: it subscribes when it is
// created (and is told of every service registered so far) and unsubscribes when it goes. Derived
// observers act in OnServiceUpdate.
#pragma once

#include "engine/core/Component.h"
#include "sdk/IServiceObserver.h"

namespace Corvane::QuorumSDK::Core {

class ServiceObserver : public bopper::Component, public IServiceObserver {
public:
    void OnServiceUpdate(const ServiceInstance& /*service*/) override {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Corvane::QuorumSDK::Core
