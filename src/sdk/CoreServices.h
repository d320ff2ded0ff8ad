// CoreServices: the SDK core's services in the type registry, with their markers, in the order the
// container discovers them. The ad units, the analytics layer and the vendor adapters join this
// table, each in its place and under its package switch, as they are written; registering again
// changes nothing.
#pragma once

namespace Corvane::QuorumSDK::Core {

class CoreServices {
public:
    static void Register();
};

}  // namespace Corvane::QuorumSDK::Core
