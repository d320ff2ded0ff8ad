// Logging an analytics event: a song result with four parameters through the Firebase-shaped back
// end of a started SDK container into the data folder's journal — alone, and with a collector
// queueing every line (its address refuses connections, so lines stay queued and the oldest go
// once the queue is full). Reports the time and the heap allocations per event once warm: an
// event may allocate at most its own line.
#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "sdk/Bootstrap.h"
#include "sdk/CorConfig.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bopper::bench {
namespace {

using namespace Corvane::QuorumSDK::Core;

struct AnalyticsRig {
    LogCapture quiet;
    TemporaryFolder data{"bopper-analytics-bench"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    Resources resources;
    HeadlessPlatform platform;
    Engine engine{platform};
    FirebaseAnalyticsService* firebase = nullptr;

    explicit AnalyticsRig(bool collector) {
        if (collector) settings->SetString(AnalyticsJournal::kCollectorUrlKey, "http://127.0.0.1:1/collect");
        CorConfig::Bind(settings.get());
        resources.AddRoot(BOPPER_ASSETS_DIR);
        engine.GetApplication().persistentDataPath = data.Path().string();
        engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&resources);
        engine.RunFrames(10);
        firebase = Bootstrap::GetService<FirebaseAnalyticsService>();
        firebase->SetUserId("0123456789abcdef0123456789abcdef");
    }
    ~AnalyticsRig() { CorConfig::Bind(nullptr); }
};

void LogEvents(benchmark::State& state, bool collector) {
    AnalyticsRig rig(collector);
    const AnalyticsParameters parameters{{"song_name", std::string("Tutorial_normal")},
                                         {"song_order", std::int32_t{3}},
                                         {"song_score", std::int64_t{123456}},
                                         {"accuracy", 0.987}};
    // Warm: the buffers have grown, and a collector's queue slots all hold a line.
    for (std::size_t i = 0; i < AnalyticsCollector::kMaxQueued + 10; ++i)
        rig.firebase->LogEvent("song_result", parameters);
    AllocScope allocations;
    for (auto _ : state) rig.firebase->LogEvent("song_result", parameters);
    const std::uint64_t allocated = allocations.Stop();
    state.counters["allocs_per_event"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

void BM_LogAnalyticsEvent(benchmark::State& state) { LogEvents(state, false); }
BENCHMARK(BM_LogAnalyticsEvent)->Unit(benchmark::kMicrosecond);

void BM_LogAnalyticsEventWithCollector(benchmark::State& state) { LogEvents(state, true); }
BENCHMARK(BM_LogAnalyticsEventWithCollector)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bopper::bench
