// WebTask: the pending result of one request of the WebRequestHelper. It completes on the main
// thread, in the engine's web pump: with a ResponseData, with a fault (the message of what went
// wrong) or cancelled. Copies share one task. A routine waits for it with
// `co_await bopper::Until{[task] { return task.IsDone(); }}`; anything else with Then().
#pragma once

#include "engine/web/WebClient.h"
#include "sdk/ResponseData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

class WebTask {
public:
    enum class Status { Running, Completed, Faulted, Cancelled };

    WebTask();

    Status GetStatus() const { return _state->status; }
    bool IsDone() const { return _state->status != Status::Running; }
    bool IsCompleted() const { return _state->status == Status::Completed; }
    bool IsFaulted() const { return _state->status == Status::Faulted; }
    bool IsCancelled() const { return _state->status == Status::Cancelled; }
    // The answer once completed (empty before).
    const ResponseData& Result() const { return _state->result; }
    // Why it faulted (or "cancelled").
    const std::string& Error() const { return _state->error; }

    // `then` runs once when the task is done: at once when it already is, otherwise in the pump
    // that ends it. Listeners run in the order they were added.
    void Then(std::function<void(const WebTask&)> then) const;
    // Cancels the request: the task ends Cancelled in the next pump, and nothing else follows.
    void Cancel() const;

    // For the helper that runs the request.
    void Complete(ResponseData result) const;
    void Fault(std::string error) const;
    void MarkCancelled() const;
    void Attach(bopper::WebRequestHandle request) const { _state->request = std::move(request); }

private:
    struct State {
        Status status = Status::Running;
        ResponseData result;
        std::string error;
        bopper::WebRequestHandle request;
        std::vector<std::function<void(const WebTask&)>> listeners;
    };
    void Finish() const;

    std::shared_ptr<State> _state;
};

}  // namespace Corvane::QuorumSDK::Core
