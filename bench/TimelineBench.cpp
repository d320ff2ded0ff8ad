// The match timeline through a whole song: 100,000 nodes spread over three minutes,
// advanced frame by frame at 60 fps. Reports the cost of one frame and of one fired node.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "match/TimeMachine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace bopper {
namespace {

constexpr int kNodes = 100'000;
constexpr float kSongSeconds = 180.0f;
constexpr int kFps = 60;
constexpr int kFrames = static_cast<int>(kSongSeconds) * kFps;  // 10,800

std::int64_t gFired = 0;
void CountFire(TimeNode&) { ++gFired; }

void BM_TimelineSong(benchmark::State& state) {
    Engine engine;
    SceneObject& holder = engine.GetSceneManager().CreateObject("Timeline");
    TimeMachine& tm = holder.AddComponent<TimeMachine>();

    // Times drawn uniformly from [0, 180) s in random order, so Sort has real work.
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> when(0.0, kSongSeconds);
    const float latest = std::nextafter(kSongSeconds, 0.0f);
    const auto callback = TimeNode::Callback::FromFunction(&CountFire);
    for (int i = 0; i < kNodes; ++i) tm.Add<TimeNode>(std::min(static_cast<float>(when(rng)), latest), callback);
    tm.Sort(false);
    tm.Play();

    std::int64_t firedTotal = 0;
    for (auto _ : state) {
        gFired = 0;
        // Frame f shows song time f/60; the last frame lands on 180 s, past every node.
        for (int frame = 1; frame <= kFrames; ++frame) tm.UpdateTime(static_cast<float>(frame) / 60.0f, true);
        benchmark::DoNotOptimize(gFired);

        state.PauseTiming();
        firedTotal += gFired;
        if (gFired != kNodes) {
            state.SkipWithError(("fired " + std::to_string(gFired) + " of " + std::to_string(kNodes) + " nodes").c_str());
            break;
        }
        // Back to the start without firing: the timeline steps back node by node.
        tm.UpdateTime(-1.0f, false);
        if (tm.checkingIndex != 0) {
            state.SkipWithError("rewinding did not return the timeline to its first node");
            break;
        }
        state.ResumeTiming();
    }

    // Inverted rates: seconds of CPU time per frame and per fired node.
    state.counters["per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(firedTotal),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimelineSong)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bopper
