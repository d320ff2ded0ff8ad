// ThemeData: a theme record naming a stage; kept for theme content, read by nothing yet.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper {

struct ThemeData {
    std::string stage;

    static const reflect::ClassInfo<ThemeData>& Reflection();
};

}  // namespace bopper
