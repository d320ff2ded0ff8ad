// LocalData: a small record kept on the device: the player's name as the analytics back end knows it.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper::sdk {

struct LocalData {
    std::string fbName;

    static const reflect::ClassInfo<LocalData>& Reflection();
};

}  // namespace bopper::sdk
