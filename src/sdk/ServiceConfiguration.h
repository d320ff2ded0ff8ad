// ServiceConfiguration: one package switch: the package's name and whether it is on. An entry
// that leaves "enable" out switches its package off, as a listed name without a value reads.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

struct ServiceConfiguration {
    std::string name;
    bool enable = false;

    static const bopper::reflect::ClassInfo<ServiceConfiguration>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
