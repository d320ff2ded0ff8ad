// Messages for documents that do not fit their class.
#include "engine/reflect/ClassInfo.h"

namespace bopper::reflect {

void ThrowJsonType(const nlohmann::json& value, std::string_view type) {
    std::string shown = value.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw JsonError("Error converting value " + shown + " to type '" + std::string(type) + "'", "");
}

}  // namespace bopper::reflect
