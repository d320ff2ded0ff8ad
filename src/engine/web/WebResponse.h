// WebResponse: how one request ended — its result, the HTTP status, the body as bytes (or text) and,
// when it failed, a message fit for the log (it never quotes headers or the query).
#pragma once

#include <string>

namespace bopper {

enum class WebResult {
    Success,          // a status below 400
    HttpError,        // the server answered with a status of 400 or more; `body` holds its answer
    ConnectionError,  // no answer: refused, unreachable, name unknown, TLS failed, connection lost
    Timeout,          // no complete answer in time
    TooLarge,         // the answer outgrew the request's limit
    Refused,          // never sent: the address or a header was not allowed
    Cancelled,        // cancelled before it ended
};

const char* WebResultName(WebResult result);

struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    long statusCode = 0;  // 0 when there was no answer
    std::string body;
    std::string error;  // empty on success

    bool IsSuccess() const { return result == WebResult::Success; }
};

}  // namespace bopper
