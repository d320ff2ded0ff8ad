// Drawing the match: the stress chart's busiest stretch (about 600 arrows on screen across the
// eight lanes, both singers, the stage and the heads-up display) drawn offscreen at 1280 × 720
// with SDL's software renderer, frame after frame. Reports frames per second with drawing on, the
// cost of building the render list alone, the draw commands per frame and the heap allocations
// per frame once warm.
#include "AllocCounter.h"
#include "GeneratedChart.h"
#include "MatchRig.h"
#include "corelib/EasyPool.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FrameRenderer.h"
#include "match/ArrowPools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace bopper::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFps = 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTimedFrames = 20 * kFps;

void BM_RenderBusiestFrame(benchmark::State& state) {
    const GeneratedChart& chart = GeneratedChart::Stress();
    const double music = chart.lastNoteEndSeconds + 2.0;
    MatchRig rig("BenchRender", chart.json, music, kFps);
    if (!rig.Error().empty()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    OffscreenTarget target(kWidth, kHeight);
    if (!target.IsValid()) {
        state.SkipWithError("no offscreen target");
        return;
    }
    FrameRenderer frames(rig.GetEngine(), target.Renderer(), rig.GetResources(), kWidth, kHeight);
    rig.Start();
    rig.StepFrame();
    if (auto* pool = com::vellum::EasyPool::Instance()) ArrowPools::Warm(*pool, 128);
    const double middle = GeneratedChart::kStressRecipe.noteSeconds / 2.0;
    const auto limit = static_cast<std::int64_t>(std::ceil((music + 60.0) * kFps));
    while (!rig.Result() && !(rig.Started() && rig.Match().songTime() >= middle) && rig.FrameCount() < limit)
        rig.StepFrame();
    if (rig.Result() || !rig.Started()) {
        state.SkipWithError("the match did not reach the middle of the song");
        return;
    }

    std::size_t commands = 0;
    double listSeconds = 0.0;
    RenderList list;
    AllocScope allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        rig.StepFrame();
        commands += frames.LastFrame().Commands().size();
        // The list alone, as the frame just built it (no drawing): the logic side of the cost.
        const Clock::time_point listStart = Clock::now();
        list.Build(rig.GetEngine(), kWidth, kHeight);
        listSeconds += std::chrono::duration<double>(Clock::now() - listStart).count();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() - listSeconds;
    const std::uint64_t allocated = allocations.Stop();
    const auto n = static_cast<double>(state.iterations());
    state.counters["fps"] = n / seconds;
    state.counters["frame_ms"] = seconds * 1000.0 / n;
    state.counters["list_us"] = listSeconds * 1.0e6 / n;
    state.counters["draw_commands"] = static_cast<double>(commands) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / n;
    state.counters["missing_textures"] = static_cast<double>(frames.Backend().MissingTextures());
}
BENCHMARK(BM_RenderBusiestFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bopper::bench
