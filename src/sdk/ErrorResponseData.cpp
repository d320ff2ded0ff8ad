// ErrorResponseData: the bounded parse of an error body.
#include "sdk/ErrorResponseData.h"

#include "engine/resources/JsonDocument.h"

namespace bopper::sdk {

const reflect::ClassInfo<ErrorResponseData>& ErrorResponseData::Reflection() {
    static const reflect::ClassInfo<ErrorResponseData> info{
        reflect::Field("error", &ErrorResponseData::error),
        reflect::Field("message", &ErrorResponseData::message),
        reflect::Field("statusCode", &ErrorResponseData::statusCode),
    };
    return info;
}

std::optional<ErrorResponseData> ErrorResponseData::Parse(std::string_view body, std::string& why) {
    try {
        nlohmann::json json = JsonDocument::Parse(body);
        // Servers often send the status as a number.
        if (json.is_object()) {
            if (auto it = json.find("statusCode"); it != json.end() && it->is_number_integer())
                *it = it->dump();
        }
        return reflect::FromJson<ErrorResponseData>(json);
    } catch (const reflect::JsonError& e) {
        why = "the error body does not fit: " + JsonDocument::Printable(e.Message());
    } catch (const std::exception& e) {
        why = "the error body is not JSON: " + JsonDocument::Printable(e.what());
    }
    return std::nullopt;
}

}  // namespace bopper::sdk
