// Messages for documents that do not fit their class.
#include "engine/reflect/ClassInfo.h"

#include "engine/resources/JsonDocument.h"

namespace bopper::reflect {

// The path starts empty because only the callers know where the value sits; each level adds its
// part through JsonError::Within.
void ThrowJsonType(const nlohmann::json& value, std::string_view type) {
    throw JsonError("Error converting value " + JsonDocument::Excerpt(value) + " to type '" + std::string(type) + "'",
                    "");
}

void ThrowOutOfRange(const nlohmann::json& value, std::string_view type) {
    throw JsonError(
        "The number " + JsonDocument::Excerpt(value) + " is outside the range of type '" + std::string(type) + "'", "");
}

void ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) ThrowJsonType(j, "colour [r, g, b] or [r, g, b, a]");
    // Alpha is preset, so [1, 0.5, 0] is read as opaque.
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            ReadValue(j[i], parts[i]);
        } catch (const JsonError& e) {
            // Puts the index in the path, so a bad green is reported at [1] below the colour's own
            // field.
            throw e.Within("[" + std::to_string(i) + "]");
        }
        if (!(parts[i] >= 0.0f && parts[i] <= 1.0f))
            throw JsonError("The colour component " + JsonDocument::Excerpt(j[i]) + " is outside 0 to 1",
                            "[" + std::to_string(i) + "]");
    }
    // Assigned only once every component has passed, so a failed read leaves the old colour.
    out = Color{parts[0], parts[1], parts[2], parts[3]};
}

void WriteColor(const Color& c, nlohmann::json& out) { out = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace bopper::reflect
