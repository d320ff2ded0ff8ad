// A frame with web requests in flight: ten requests to a loopback server that trickles its answers
// out a few bytes at a time, on the headless platform, an otherwise empty engine. Reports the
// milliseconds and heap allocations of the main thread's frame (the engine's StepFrame, whose web
// pump moves the transfers on) once warm: the frame must stay under 0.1 ms. A second run reports
// the frame with nothing in flight, where the pump costs nothing.
#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/web/WebClient.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace bopper::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Answers every request slowly: a byte every 20 ms until the rig stops.
struct SlowServer {
    httplib::Server server;
    std::atomic<bool> stopping{false};
    std::thread thread;
    int port = 0;

    SlowServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(24); };
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                if (stopping) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return sink.write("x", 1);
            });
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowServer() {
        stopping = true;
        server.stop();
        thread.join();
    }
};

struct WebRig {
    LogCapture quiet;
    SlowServer server;
    HeadlessPlatform platform;
    Engine engine{platform};
    int completed = 0;

    void Send() {
        WebRequest request = WebRequest::Get("http://127.0.0.1:" + std::to_string(server.port) + "/slow");
        request.timeoutMs = 0;
        engine.GetWeb().Send(std::move(request), [this](const WebResponse&) {
            ++completed;
            Send();  // keep ten in flight
        });
    }
};

void BM_FrameWithTenRequestsInFlight(benchmark::State& state) {
    WebRig rig;
    for (int i = 0; i < 10; ++i) rig.Send();
    // Warm: connections made, the first bytes arrived.
    for (int i = 0; i < 200; ++i) {
        rig.engine.StepFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    double seconds = 0.0;
    AllocScope allocations;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        rig.engine.StepFrame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The rest of a frame's time: the server goes on trickling meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const std::uint64_t allocated = allocations.Stop();
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = seconds * 1000.0 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / n;
    state.counters["in_flight"] = static_cast<double>(rig.engine.GetWeb().InFlight());
    state.counters["completed"] = rig.completed;
}
BENCHMARK(BM_FrameWithTenRequestsInFlight)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingInFlight(benchmark::State& state) {
    LogCapture quiet;
    HeadlessPlatform platform;
    Engine engine{platform};
    engine.RunFrames(10);
    AllocScope allocations;
    for (auto _ : state) engine.StepFrame();
    const std::uint64_t allocated = allocations.Stop();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithNothingInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bopper::bench
