// HTTPStatus: the status codes the SDK layer names.
#pragma once

namespace Corvane::QuorumSDK::Core {

enum class HTTPStatus {
    OK = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    InternalServerError = 500,
};

}  // namespace Corvane::QuorumSDK::Core
