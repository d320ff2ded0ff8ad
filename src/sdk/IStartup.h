// IStartup: a service the container starts after injecting it.
#pragma once

namespace Corvane::QuorumSDK::Core {

class IStartup {
public:
    virtual ~IStartup() = default;
    virtual void Startup() = 0;
};

}  // namespace Corvane::QuorumSDK::Core
