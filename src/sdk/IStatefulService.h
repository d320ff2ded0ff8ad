// IStatefulService: a service that tells how ready it is.
#pragma once

#include "sdk/ServiceStatus.h"

namespace Corvane::QuorumSDK::Core {

class IStatefulService {
public:
    virtual ~IStatefulService() = default;
    virtual ServiceStatus GetStatus() const = 0;
};

}  // namespace Corvane::QuorumSDK::Core
