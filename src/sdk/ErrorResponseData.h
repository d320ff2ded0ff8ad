// ErrorResponseData: what a server says went wrong, read from the JSON body of a failed request.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::QuorumSDK::Core {

struct ErrorResponseData {
    std::string error;
    std::string message;
    std::string statusCode;

    static const bopper::reflect::ClassInfo<ErrorResponseData>& Reflection();

    // The record in `body` (a JSON object; keys it lacks stay empty, a number for statusCode is
    // taken as its text). Nothing, with a short printable reason in `why`, when the body is not
    // such an object. Never throws.
    static std::optional<ErrorResponseData> Parse(std::string_view body, std::string& why);
};

}  // namespace Corvane::QuorumSDK::Core
