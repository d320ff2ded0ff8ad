// ResponseData: the uniform answer of a web request: the data (the answer's text, or a downloaded
// picture) or, when the server reported a failure, its error record.
#pragma once

#include "engine/web/WebImage.h"
#include "sdk/ErrorResponseData.h"

#include <optional>
#include <string>
#include <variant>

namespace bopper::sdk {

struct ResponseData {
    std::variant<std::monostate, std::string, WebImage> data;
    std::optional<ErrorResponseData> error;

    const std::string* Text() const { return std::get_if<std::string>(&data); }
    const WebImage* Image() const { return std::get_if<WebImage>(&data); }
    bool HasData() const { return !std::holds_alternative<std::monostate>(data); }
};

}  // namespace bopper::sdk
