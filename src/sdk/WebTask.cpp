// WebTask: a shared state that ends once.
#include "sdk/WebTask.h"

namespace Corvane::QuorumSDK::Core {

// Holds one shared State for all copies of a task. The first of Complete, Fault or MarkCancelled
// ends it, and later calls change nothing. Cancel only asks the request to stop; the status
// changes when MarkCancelled arrives.
WebTask::WebTask() : _state(std::make_shared<State>()) {}

void WebTask::Then(std::function<void(const WebTask&)> then) const {
    if (!then) return;
    if (IsDone()) {
        then(*this);
        return;
    }
    _state->listeners.push_back(std::move(then));
}

void WebTask::Cancel() const {
    if (!IsDone()) _state->request.Cancel();
}

void WebTask::Complete(ResponseData result) const {
    if (IsDone()) return;
    _state->result = std::move(result);
    _state->status = Status::Completed;
    Finish();
}

void WebTask::Fault(std::string error) const {
    if (IsDone()) return;
    _state->error = std::move(error);
    _state->status = Status::Faulted;
    Finish();
}

void WebTask::MarkCancelled() const {
    if (IsDone()) return;
    _state->error = "cancelled";
    _state->status = Status::Cancelled;
    Finish();
}

void WebTask::Finish() const {
    // Moving the listeners out frees them after this call, which also breaks the ownership cycle
    // of a listener that captured the task.
    auto listeners = std::move(_state->listeners);
    _state->listeners.clear();
    _state->request = {};
    for (auto& listener : listeners) listener(*this);
}

}  // namespace Corvane::QuorumSDK::Core
