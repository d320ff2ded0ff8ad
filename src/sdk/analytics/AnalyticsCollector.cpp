// AnalyticsCollector: the queue, the batches and the retries.
#include "sdk/analytics/AnalyticsCollector.h"

#include "engine/core/Engine.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "sdk/Development.h"

#include <algorithm>

namespace Corvane::QuorumSDK::Core {

namespace {

// Keeps analytics lines in a fixed ring of slots and posts them in batches from one coroutine.
// Enqueue writes at the back and starts Flush when none is running. Flush waits a frame, joins
// lines from the front into _body, posts it and acts on the answer: lines taken or refused are
// popped, lines that failed stay for another try after a growing wait. Enqueue may run while Flush
// is suspended, so _sending tracks how much of the batch is still in the ring.
constexpr std::string_view kTag = "[AnalyticsCollector] | ";

void Warn(const std::string& line) { Development::Log(std::string(kTag) + line, bopper::LogLevel::Warning); }

}  // namespace

std::unique_ptr<AnalyticsCollector> AnalyticsCollector::Create(bopper::Engine& engine, std::string_view url) {
    std::string why;
    if (!bopper::WebAddress::Check(url, why)) {
        // The reason only: the address itself stays out of the log.
        Warn("the address in analytics.collectorUrl is refused (" + why + "); analytics events are not posted");
        return nullptr;
    }
    return std::unique_ptr<AnalyticsCollector>(new AnalyticsCollector(engine, std::string(url)));
}

AnalyticsCollector::AnalyticsCollector(bopper::Engine& engine, std::string url)
    : _engine(engine), _url(std::move(url)), _slots(kMaxQueued) {}

AnalyticsCollector::~AnalyticsCollector() = default;

void AnalyticsCollector::Enqueue(std::string_view line) {
    if (_count == kMaxQueued) {
        if (!_warnedFull) {
            _warnedFull = true;
            Warn("the queue of analytics events to post is full; the oldest are dropped (the journal keeps them)");
        }
        PopFront(1);
        ++_dropped;
        // The popped line belonged to the batch in flight. With 1000 queued and 50 sent, one more
        // line leaves _sending at 49, so Flush later pops 49; popping 50 would lose a line that
        // was never posted.
        if (_sending > 0) --_sending;
    }
    // _count is below kMaxQueued here, so this slot is free: with _head 998 and _count 5 it is
    // slot 3.
    _slots[(_head + _count) % kMaxQueued].assign(line);
    ++_count;
    if (!_flushing) {
        _flushing = true;
        _engine.GetRoutines().Start(Flush(), this);
    }
}

void AnalyticsCollector::PopFront(std::size_t n) {
    n = std::min(n, _count);
    _head = (_head + n) % kMaxQueued;
    _count -= n;
}

void AnalyticsCollector::BuildBody(std::size_t n) {
    _body.clear();
    _body.push_back('[');
    for (std::size_t i = 0; i < n; ++i) {
        if (i) _body.push_back(',');
        _body.append(_slots[(_head + i) % kMaxQueued]);
    }
    _body.push_back(']');
}

// Results other than HttpError are worth another try; among statuses, 503 and 429 give true and
// 404 gives false. Flush deals with success and TooLarge before it asks.
bool AnalyticsCollector::IsRetryable(const bopper::WebResponse& response) {
    if (response.result != bopper::WebResult::HttpError) return true;
    const long status = response.statusCode;
    return status >= 500 || status == 408 || status == 429;
}

bopper::Routine AnalyticsCollector::Flush() {
    // The lines of this frame go out together.
    co_await bopper::NextFrame{};
    while (_count > 0) {
        _sending = std::min(_count, kMaxBatch);
        BuildBody(_sending);
        bopper::WebRequest request = bopper::WebRequest::Post(_url, _body, "application/json");
        request.timeoutMs = 15'000;
        request.maxResponseBytes = 64u << 10;
        bool answered = false;
        bopper::WebResponse answer;
        _engine.GetWeb().Send(
            std::move(request),
            [&answered, &answer](const bopper::WebResponse& response) {
                // The handler writes into this coroutine's locals, so the wait below must hold
                // until it has run; answered is set last, after the copy.
                answer = response;
                answered = true;
            },
            {}, _lifetime.Token());
        co_await bopper::Until{[&answered] { return answered; }};

        if (answer.IsSuccess() || answer.result == bopper::WebResult::TooLarge) {
            // A long answer still means the batch arrived.
            _delivered += _sending;
            PopFront(_sending);
            _sending = 0;
            _retryDelay = 0.0;
            _warnedFailing = false;
            if (_count == 0) _warnedFull = false;
            continue;
        }
        if (!IsRetryable(answer)) {
            Warn("the collector refused a batch of " + std::to_string(_sending) + " analytics events (HTTP " +
                 std::to_string(answer.statusCode) + "); it is dropped (the journal keeps it)");
            _dropped += _sending;
            PopFront(_sending);
            _sending = 0;
            continue;
        }
        // The waits run 1, 2, 4 and so on to 256 seconds, then 512 is cut to 300.
        _retryDelay = _retryDelay == 0.0 ? kFirstRetrySeconds : std::min(_retryDelay * 2.0, kMaxRetrySeconds);
        if (!_warnedFailing) {
            _warnedFailing = true;
            std::string what = bopper::WebResultName(answer.result);
            if (answer.statusCode) what += " " + std::to_string(answer.statusCode);
            Warn("posting analytics events failed (" + what + "); they stay queued and are sent again later");
        }
        // The next round takes a new batch from the front, so lines that arrive during the wait
        // can join it.
        _sending = 0;
        co_await bopper::RealSeconds{_retryDelay};
    }
    // No suspension lies between the last _count test and this line, so a later Enqueue finds the
    // flag down and starts a new Flush.
    _flushing = false;
}

}  // namespace Corvane::QuorumSDK::Core
