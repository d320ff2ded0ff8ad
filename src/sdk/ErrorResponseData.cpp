// ErrorResponseData: the bounded parse of an error body.
#include "sdk/ErrorResponseData.h"

#include "engine/resources/JsonDocument.h"

namespace Corvane::QuorumSDK::Core {

// Reads an error body in two stages: the text becomes a JSON tree, then the field table below maps
// the tree onto three string members. A whole-number status is turned to text between the stages.
// A failure in either stage ends as a reason in the caller's string and an empty optional.
const bopper::reflect::ClassInfo<ErrorResponseData>& ErrorResponseData::Reflection() {
    static const bopper::reflect::ClassInfo<ErrorResponseData> info{
        bopper::reflect::Field("error", &ErrorResponseData::error),
        bopper::reflect::Field("message", &ErrorResponseData::message),
        bopper::reflect::Field("statusCode", &ErrorResponseData::statusCode),
    };
    return info;
}

std::optional<ErrorResponseData> ErrorResponseData::Parse(std::string_view body, std::string& why) {
    try {
        nlohmann::json json = bopper::JsonDocument::Parse(body);
        // Servers often send the status as a number.
        if (json.is_object()) {
            // The field is a string, so 404 becomes "404" before the mapping; a fraction such as
            // 404.5 is left alone.
            if (auto it = json.find("statusCode"); it != json.end() && it->is_number_integer())
                *it = it->dump();
        }
        return bopper::reflect::FromJson<ErrorResponseData>(json);
    } catch (const bopper::reflect::JsonError& e) {
        why = "the error body does not fit: " + bopper::JsonDocument::Printable(e.Message());
    } catch (const std::exception& e) {
        why = "the error body is not JSON: " + bopper::JsonDocument::Printable(e.what());
    }
    return std::nullopt;
}

}  // namespace Corvane::QuorumSDK::Core
