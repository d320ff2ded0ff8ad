// ResponseData: the uniform answer of a web request: the data (the answer's text, or a downloaded
// picture) or, when the server reported a failure, its error record.
#pragma once

#include "engine/web/WebImage.h"
#include "sdk/ErrorResponseData.h"

#include <optional>
#include <string>
#include <variant>

namespace Corvane::QuorumSDK::Core {

struct ResponseData {
    std::variant<std::monostate, std::string, bopper::WebImage> data;
    std::optional<ErrorResponseData> error;

    const std::string* Text() const { return std::get_if<std::string>(&data); }
    const bopper::WebImage* Image() const { return std::get_if<bopper::WebImage>(&data); }
    bool HasData() const { return !std::holds_alternative<std::monostate>(data); }
};

}  // namespace Corvane::QuorumSDK::Core
