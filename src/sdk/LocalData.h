// LocalData: a small record kept on the device: the player's name as the analytics back end knows it.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

struct LocalData {
    std::string fbName;

    static const bopper::reflect::ClassInfo<LocalData>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
