// VUtils: the field types that child assets can mirror, and the guarded trigger.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace ember::va2 {

class VEvent;

class VUtils {
public:
    static constexpr char EOL = '\n';

    // Field type -> the asset kind that mirrors a field of that type: the five plain values, and
    // the references to a transform, a script component and an animator (held as ObjectLink).
    // Only the keys are consulted at run time (a field qualifies for a child asset if its type is
    // a key).
    static const std::map<std::type_index, std::string>& TypeAssetTMap();

    // Key-value text: one entry per line (lines end at LF), a key, the delimiter and a value;
    // further delimiters in the value are dropped, keys and values are trimmed of white space
    // (so a CR before the LF goes). The first entry of a key wins; the entries come in the
    // order of their keys' first lines. An empty line gives the empty key with an empty value;
    // a line without a delimiter gives its text as a key with an empty value.
    static std::vector<std::pair<std::string, std::string>> ReadKJson(std::string_view kjson, char delimiter);

    // Triggers `evt` if present; a listener's failure is caught and written as a warning.
    static void SafeTrigger(VEvent* evt);
};

}  // namespace ember::va2
