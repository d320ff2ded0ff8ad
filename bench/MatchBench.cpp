// Whole matches on the headless platform with automatic play, 60 frames a second:
//  - BM_WholeMatch: a three-minute chart of about 2,000 notes (both singers, holds, one tempo
//    change) from the scene load to SongEnd; reports simulated seconds per wall-clock second.
//  - BM_StressFrame: a chart that keeps about 600 arrows on screen, timed frame by frame from the
//    middle of the song; reports the cost of a frame, its share of a 16.7 ms frame, the heap
//    allocations per frame and the arrows the pools had to make while timed.
#include "AllocCounter.h"
#include "GeneratedChart.h"
#include "MatchRig.h"

#include "corelib/EasyPool.h"
#include "engine/core/SceneManager.h"
#include "match/ArrowPools.h"
#include "match/FlyingArrowController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace bopper::bench {
namespace {

using Clock = std::chrono::steady_clock;
using com::vellum::EasyPool;

constexpr int kFps = 60;
constexpr double kFrameBudgetNs = 1.0e9 / kFps;
// The ready delay, the countdown and the end of the song, with room to spare.
constexpr double kSpareSeconds = 60.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double MusicSeconds(const GeneratedChart& chart) { return chart.lastNoteEndSeconds + 2.0; }

std::int64_t FrameLimit(const GeneratedChart& chart) {
    return static_cast<std::int64_t>(std::ceil((MusicSeconds(chart) + kSpareSeconds) * kFps));
}

// Player judgements that cost health: presses on no note and notes that went by unhit.
std::int64_t PlayerMisses(const MatchRig& rig) {
    return rig.Judgements(true, InputResult::Miss) + rig.Judgements(true, InputResult::None);
}

// Notes judged on both sides (hold checks left out).
std::int64_t NotesJudged(const MatchRig& rig) {
    return rig.Judgements(true) + rig.Judgements(false) - rig.Judgements(true, InputResult::Hold) -
           rig.Judgements(false, InputResult::Hold);
}

// --- BM_WholeMatch ---

// 150 bpm for the first half, 180 after: a note every step (about 2,000 in all), every eighth a
// hold of two steps.
const GeneratedChart& WholeMatchChart() {
    static const GeneratedChart chart = GeneratedChart::Make({.noteSeconds = 178.0,
                                                              .bpm = 150,
                                                              .changedBpm = 180,
                                                              .changeAtSeconds = 90.0,
                                                              .notesPerStep = 1,
                                                              .holdEvery = 8,
                                                              .holdSteps = 2,
                                                              .seed = 7u});
    return chart;
}

void BM_WholeMatch(benchmark::State& state) {
    const GeneratedChart& chart = WholeMatchChart();
    double wallSeconds = 0.0, simSeconds = 0.0, loadSeconds = 0.0;
    std::int64_t matches = 0, judged = 0, misses = 0, logLines = 0;
    std::uint64_t allocsAfterLoad = 0, arrowsCreated = 0;

    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<MatchRig>("BenchMatch", chart.json, MusicSeconds(chart), kFps);
        if (!rig->Error().empty()) {
            state.SkipWithError(rig->Error().c_str());
            break;
        }
        state.ResumeTiming();

        // The match: the scene load (first frame) to SongEnd.
        const Clock::time_point start = Clock::now();
        rig->Start();
        rig->StepFrame();
        const Clock::time_point loaded = Clock::now();
        EasyPool* pool = EasyPool::Instance();
        const std::size_t createdAtLoad = pool ? ArrowPools::CreatedCount(*pool) : 0;
        AllocScope allocations;
        const bool ended = rig->RunToEnd(FrameLimit(chart));
        const std::uint64_t allocated = allocations.Stop();
        const Clock::time_point end = Clock::now();

        state.PauseTiming();
        if (!ended || *rig->Result() != GameState::SongEnd) {
            const std::string why = !ended ? "the match did not end" : "the match ended in defeat";
            state.SkipWithError((why + " (first error: " + rig->Logs().FirstError() + ")").c_str());
            break;
        }
        wallSeconds += Seconds(end - start);
        loadSeconds += Seconds(loaded - start);
        simSeconds += static_cast<double>(rig->FrameCount()) / kFps;
        judged += NotesJudged(*rig);
        misses += PlayerMisses(*rig);
        logLines += rig->Logs().Total();
        allocsAfterLoad += allocated;
        if (EasyPool* after = EasyPool::Instance(); after && after == pool)
            arrowsCreated += ArrowPools::CreatedCount(*after) - createdAtLoad;
        ++matches;
        rig.reset();
        state.ResumeTiming();
    }
    if (matches == 0) return;

    const auto perMatch = [&](double total) { return total / static_cast<double>(matches); };
    state.counters["x_realtime"] = simSeconds / wallSeconds;
    state.counters["sim_seconds"] = perMatch(simSeconds);
    state.counters["scene_load_ms"] = perMatch(loadSeconds) * 1000.0;
    state.counters["notes"] = static_cast<double>(chart.notes);
    state.counters["holds"] = static_cast<double>(chart.holds);
    state.counters["notes_judged"] = perMatch(static_cast<double>(judged));
    state.counters["player_misses"] = perMatch(static_cast<double>(misses));
    state.counters["log_lines"] = perMatch(static_cast<double>(logLines));
    // After the load frame: what the match allocates and the arrows its pools make while playing.
    state.counters["allocs_after_load"] = perMatch(static_cast<double>(allocsAfterLoad));
    state.counters["arrows_created_in_play"] = perMatch(static_cast<double>(arrowsCreated));
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

// --- BM_StressFrame ---

constexpr int kTimedFrames = 60 * kFps;  // the minute after the middle of the song
constexpr int kWarmArrowsPerPool = 128;


void BM_StressFrame(benchmark::State& state) {
    const GeneratedChart& chart = GeneratedChart::Stress();
    MatchRig rig("BenchStress", chart.json, MusicSeconds(chart), kFps);
    if (!rig.Error().empty()) {
        state.SkipWithError(rig.Error().c_str());
        return;
    }
    rig.Start();
    rig.StepFrame();  // builds the scene
    EasyPool* pool = EasyPool::Instance();
    auto* arrows = rig.GetEngine().GetSceneManager().FindObjectOfType<FlyingArrowController>();
    if (!pool || !arrows) {
        state.SkipWithError("the match scene has no arrow pool or no arrow lanes");
        return;
    }
    ArrowPools::Warm(*pool, kWarmArrowsPerPool);

    // Untimed, to the middle of the song: the pools, maps and queues have grown to their size.
    // Its allocations are counted too, to show the counter at work.
    const double middle = GeneratedChart::kStressRecipe.noteSeconds / 2.0;
    const std::int64_t limit = FrameLimit(chart);
    AllocScope runUp;
    while (!rig.Result() && !(rig.Started() && rig.Match().songTime() >= middle) && rig.FrameCount() < limit)
        rig.StepFrame();
    const std::uint64_t runUpAllocations = runUp.Stop();
    if (rig.Result() || !rig.Started()) {
        state.SkipWithError(("the match did not reach the middle of the song (first error: " +
                             rig.Logs().FirstError() + ")").c_str());
        return;
    }

    const std::size_t createdBefore = ArrowPools::CreatedCount(*pool);
    const std::int64_t judgedBefore = NotesJudged(rig);
    const std::int64_t missesBefore = PlayerMisses(rig);
    const std::int64_t logsBefore = rig.Logs().Total();
    const float songTimeBefore = rig.Match().songTime();
    std::int64_t onScreenSum = 0;
    std::size_t onScreenMax = 0;

    AllocScope allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        rig.StepFrame();
        const std::size_t onScreen = arrows->Player1Count() + arrows->Player2Count();
        onScreenSum += static_cast<std::int64_t>(onScreen);
        onScreenMax = std::max(onScreenMax, onScreen);
    }
    const Clock::time_point end = Clock::now();
    const std::uint64_t allocated = allocations.Stop();

    if (rig.Result()) {
        state.SkipWithError("the match ended during the timed frames");
        return;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double nsPerFrame = Seconds(end - start) * 1.0e9 / frames;
    state.counters["ns_per_frame"] = nsPerFrame;
    state.counters["frame_share_pct"] = nsPerFrame / kFrameBudgetNs * 100.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["allocs_run_up"] = static_cast<double>(runUpAllocations);
    state.counters["arrows_created"] = static_cast<double>(ArrowPools::CreatedCount(*pool) - createdBefore);
    state.counters["arrows_on_screen"] = static_cast<double>(onScreenSum) / frames;
    state.counters["arrows_on_screen_max"] = static_cast<double>(onScreenMax);
    state.counters["notes_per_sec"] =
        static_cast<double>(NotesJudged(rig) - judgedBefore) /
        static_cast<double>(rig.Match().songTime() - songTimeBefore);
    state.counters["player_misses"] = static_cast<double>(PlayerMisses(rig) - missesBefore);
    state.counters["log_lines_per_frame"] = static_cast<double>(rig.Logs().Total() - logsBefore) / frames;
}
BENCHMARK(BM_StressFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bopper::bench
