// PlainService: the root of the container's services that are not scene components, so that the
// container can own them and ask of each whether it is a given class or implements an interface.
#pragma once

namespace Corvane::QuorumSDK::Core {

class PlainService {
public:
    virtual ~PlainService() = default;
};

}  // namespace Corvane::QuorumSDK::Core
