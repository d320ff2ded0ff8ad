// Messages for documents that do not fit their class.
#include "engine/reflect/ClassInfo.h"

#include "engine/resources/JsonDocument.h"

namespace bopper::reflect {

void ThrowJsonType(const nlohmann::json& value, std::string_view type) {
    throw JsonError("Error converting value " + JsonDocument::Excerpt(value) + " to type '" + std::string(type) + "'",
                    "");
}

void ThrowOutOfRange(const nlohmann::json& value, std::string_view type) {
    throw JsonError(
        "The number " + JsonDocument::Excerpt(value) + " is outside the range of type '" + std::string(type) + "'", "");
}

}  // namespace bopper::reflect
