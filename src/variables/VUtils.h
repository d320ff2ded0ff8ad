// VUtils: the field types that child assets can mirror, and the guarded trigger.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <map>
#include <string>

namespace ember::va2 {

class VEvent;

class VUtils {
public:
    static constexpr char EOL = '\n';

    // Field type -> the asset kind that mirrors a field of that type. Only the keys are
    // consulted at run time (a field qualifies for a child asset if its type is a key).
    static const std::map<bopper::reflect::FieldType, std::string>& TypeAssetTMap();

    // Triggers `evt` if present; a listener's failure is caught and written as a warning.
    static void SafeTrigger(VEvent* evt);
};

}  // namespace ember::va2
