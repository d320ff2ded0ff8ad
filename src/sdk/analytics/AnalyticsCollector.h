// AnalyticsCollector: posts the analytics lines to the collector named by the setting
// "analytics.collectorUrl", in batches: the body is a JSON array of the lines, at most kMaxBatch
// of them, sent through the engine's web client so no frame ever waits. The lines of one frame go
// together in the next; one batch is in flight at a time. A batch that fails (no connection, a
// time-out, a 5xx, 408 or 429) stays queued and is sent again after a back-off that doubles from
// kFirstRetrySeconds up to kMaxRetrySeconds (real time of the frame loop); a success resets it. A
// batch the collector refuses (any other 4xx) is dropped with a warning — sending it again would
// be refused again; the journal keeps it.
//
// The queue holds at most kMaxQueued lines; when it is full the oldest line is dropped, with one
// warning until the queue drains. The address is checked before anything is sent: https, or plain
// http to this machine's loopback; any other is refused with a warning and nothing is posted. The
// address is never written to the log.
//
// Holds: the address, the queue (its slots keep their buffers, so queueing a line allocates
// nothing once warm), the batch in flight. Owns its routine; the engine must outlive it.
#pragma once

#include "engine/events/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"
#include "engine/web/WebResponse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {
class Engine;
}

namespace Corvane::QuorumSDK::Core {

class AnalyticsCollector : public bopper::RoutineOwner {
public:
    static constexpr std::size_t kMaxQueued = 1000;
    static constexpr std::size_t kMaxBatch = 50;
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 300.0;

    // None, with a warning, when the address may not be posted to.
    static std::unique_ptr<AnalyticsCollector> Create(bopper::Engine& engine, std::string_view url);
    ~AnalyticsCollector();

    // Queues one line (a JSON object) and makes sure a batch goes out.
    void Enqueue(std::string_view line);

    // Lines waiting (the batch in flight included).
    std::size_t Queued() const { return _count; }
    // Lines the collector has taken, and those dropped (queue full, or refused by the collector).
    std::uint64_t Delivered() const { return _delivered; }
    std::uint64_t Dropped() const { return _dropped; }
    // The wait before the next attempt after a failure; 0 while nothing fails.
    double RetryDelay() const { return _retryDelay; }

    std::string RoutineOwnerName() const override { return "AnalyticsCollector"; }

private:
    AnalyticsCollector(bopper::Engine& engine, std::string url);

    bopper::Routine Flush();
    // Pops up to `n` lines from the front (fewer when some were dropped meanwhile).
    void PopFront(std::size_t n);
    void BuildBody(std::size_t n);
    static bool IsRetryable(const bopper::WebResponse& response);

    bopper::Engine& _engine;
    std::string _url;
    std::vector<std::string> _slots;
    std::size_t _head = 0;
    std::size_t _count = 0;
    // Lines of the batch in flight still at the front of the queue.
    std::size_t _sending = 0;
    std::string _body;
    bool _flushing = false;
    bool _warnedFull = false;
    bool _warnedFailing = false;
    double _retryDelay = 0.0;
    std::uint64_t _delivered = 0;
    std::uint64_t _dropped = 0;
    bopper::Lifetime _lifetime;
};

}  // namespace Corvane::QuorumSDK::Core
