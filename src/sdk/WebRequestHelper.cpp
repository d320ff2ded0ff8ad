// WebRequestHelper: builds the requests, and turns each end of a transfer into the task's end.
#include "sdk/WebRequestHelper.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "sdk/Development.h"

namespace Corvane::QuorumSDK::Core {

// Turns each call into one request and one WebTask that ends when the transfer does. The four
// public methods only differ in verb, headers and kind of answer; all of them pass through Run,
// which sends the request and returns the task without waiting. The callback given to the web
// client holds a copy of that task, and each result it handles ends the task as completed, faulted
// or cancelled. The time-out is one static value shared by all requests.
WebTask WebRequestHelper::Get(const std::string& uri, const std::string& token) {
    bopper::WebRequest request = bopper::WebRequest::Get(uri);
    if (!token.empty()) request.Header("Authorization", "bearer " + token);
    return Run(std::move(request), Kind::Text, "GET complete!");
}

WebTask WebRequestHelper::Post(const std::string& uri, const std::string& data, const std::string& apiToken) {
    bopper::WebRequest request = bopper::WebRequest::Post(uri, data, "application/json");
    if (!apiToken.empty()) request.Header("api-token", apiToken);
    return Run(std::move(request), Kind::Text, "POST complete!");
}

WebTask WebRequestHelper::Put(const std::string& uri, const std::string& token, const std::string& data) {
    bopper::WebRequest request = bopper::WebRequest::Put(uri, data, "application/json");
    if (!token.empty()) request.Header("Authorization", "bearer " + token);
    return Run(std::move(request), Kind::Text, "PUT complete!");
}

WebTask WebRequestHelper::DownloadImage(const std::string& imageUrl) {
    return Run(bopper::WebRequest::Get(imageUrl), Kind::Image, "Download img complete!");
}

WebTask WebRequestHelper::Run(bopper::WebRequest request, Kind kind, const char* successLine) {
    WebTask task;
    bopper::Engine* engine = bopper::Engine::Current();
    if (!engine) {
        Development::Log("[WebRequestHelper] | no engine runs: the request is not sent", bopper::LogLevel::Error);
        // The task is already done when the caller gets it, so a listener added with Then runs at
        // once.
        task.Fault("no engine runs");
        return task;
    }
    // Read once per request: changing the static value affects only requests started later.
    request.timeoutMs = timeoutMs;
    // The captured copy shares its state with the returned task, so the caller may drop its own.
    // successLine is kept as a bare pointer and must outlive the transfer; the callers pass string
    // literals.
    bopper::WebRequestHandle handle = engine->GetWeb().Send(std::move(request), [task, kind, successLine](const bopper::WebResponse& response) {
        switch (response.result) {
            case bopper::WebResult::Success: {
                ResponseData result;
                if (kind == Kind::Image) {
                    std::string why;
                    auto image = bopper::WebImage::Decode(response.body, why);
                    if (!image) {
                        task.Fault(why);
                        return;
                    }
                    result.data = std::move(*image);
                } else {
                    result.data = response.body;
                }
                // Logged first because Complete runs the listeners before it returns.
                bopper::Log::Info(successLine);
                task.Complete(std::move(result));
                return;
            }
            // A readable error body counts as completed: after a 404 with such a body
            // IsCompleted() is true, so callers must look at the result's error before using its
            // data.
            case bopper::WebResult::HttpError:
            case bopper::WebResult::ConnectionError:
            case bopper::WebResult::Timeout: {
                std::string why;
                auto error = ErrorResponseData::Parse(response.body, why);
                if (!error) {
                    task.Fault(response.error + "; " + why);
                    return;
                }
                Development::Log(bopper::JsonDocument::Printable(error->message), bopper::LogLevel::Error);
                ResponseData result;
                result.error = std::move(*error);
                task.Complete(std::move(result));
                return;
            }
            case bopper::WebResult::Cancelled:
                task.MarkCancelled();
                return;
            case bopper::WebResult::TooLarge:
            case bopper::WebResult::Refused:
                task.Fault(response.error);
                return;
        }
    });
    // The handle exists only once Send has returned; Cancel needs it to reach this request.
    task.Attach(handle);
    return task;
}

}  // namespace Corvane::QuorumSDK::Core
