// WebRequestHelper: the SDK layer's asynchronous requests, each giving a WebTask with a uniform
// ResponseData. They go through the running engine's web client (Engine::GetWeb()), so addresses
// and headers are checked there: https only (plain http to loopback), and the token headers only
// over https. An empty token sends no token header at all.
//
// Success logs "GET complete!", "POST complete!", "PUT complete!" or "Download img complete!" and
// completes with the answer's text (a picture for DownloadImage). A connection failure, time-out
// or error status reads the answer's body as an ErrorResponseData: its message is logged as an
// error through the SDK log (Development, so its switch silences it) and the task completes with
// it as `error` and no data; a body that does not read as one faults the task with the parse error. Any other failure (a refused request, an answer too large,
// a picture that does not decode, no engine) faults the task with that error; a cancelled request
// ends the task cancelled. Neither tokens nor queries reach the log.
#pragma once

#include "sdk/WebTask.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

class WebRequestHelper {
public:
    // Time-out of every request of the helper (milliseconds); tests shorten it.
    static inline long timeoutMs = 30'000;

    // "Authorization" = "bearer " + token.
    static WebTask Get(const std::string& uri, const std::string& token);
    // Body `data` as UTF-8, "Content-Type" = "application/json", "api-token" = apiToken.
    static WebTask Post(const std::string& uri, const std::string& data, const std::string& apiToken);
    // Body `data` as UTF-8, "Content-Type" = "application/json", "Authorization" = "bearer " + token.
    static WebTask Put(const std::string& uri, const std::string& token, const std::string& data);
    // GET of a picture, decoded (WebImage).
    static WebTask DownloadImage(const std::string& imageUrl);

private:
    enum class Kind { Text, Image };
    static WebTask Run(bopper::WebRequest request, Kind kind, const char* successLine);
};

}  // namespace Corvane::QuorumSDK::Core
