// Chart import: a generated chart document of about 5 MB read by SongInfoAsset::FromJson
// (parse, store, convert every note array). Reports the document bytes read per second.
#include "match/SongInfoAsset.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace bopper {
namespace {

constexpr std::size_t kTargetBytes = 5u * 1024u * 1024u;
constexpr int kNotesPerSection = 16;

struct GeneratedChart {
    std::string json;
    std::size_t sections = 0;
    std::size_t notes = 0;
};

// A 150 bpm chart of sixteenth notes in sections of four beats, alternating turns, with a
// hold every fifth note and a tempo change every 32 sections. Same bytes on every run.
GeneratedChart MakeChart() {
    GeneratedChart chart;
    std::string& out = chart.json;
    out.reserve(kTargetBytes + 4096);
    out += R"({"song":"Bench","bpm":150,"needVoices":true,"theme":"stage","speed":2.2,"notes":[)";

    const double stepMs = 60000.0 / 150.0 / 4.0;  // one sixteenth at 150 bpm
    std::uint32_t lcg = 12345u;                   // lanes from a fixed linear congruential sequence
    char buf[192];
    while (out.size() < kTargetBytes) {
        const std::size_t s = chart.sections;
        const bool changeBpm = s % 32 == 31;
        std::snprintf(buf, sizeof buf,
                      R"(%s{"lengthInSteps":16,"bpm":%d,"changeBPM":%s,"mustHitSection":%s,"typeOfSection":0,"sectionNotes":[)",
                      s == 0 ? "" : ",", changeBpm ? 160 : 150, changeBpm ? "true" : "false", s % 2 ? "true" : "false");
        out += buf;
        for (int n = 0; n < kNotesPerSection; ++n) {
            lcg = lcg * 1664525u + 1013904223u;
            const int lane = static_cast<int>((lcg >> 24) % 8u);
            const double time = static_cast<double>(chart.notes) * stepMs;
            const double hold = chart.notes % 5 == 4 ? stepMs * 3.0 : 0.0;
            std::snprintf(buf, sizeof buf, "%s[%.1f,%d,%.1f]", n == 0 ? "" : ",", time, lane, hold);
            out += buf;
            ++chart.notes;
        }
        out += "]}";
        ++chart.sections;
    }
    out += "]}";
    return chart;
}

const GeneratedChart& Chart() {
    static const GeneratedChart chart = MakeChart();
    return chart;
}

void BM_ChartImport(benchmark::State& state) {
    const GeneratedChart& chart = Chart();
    SongInfoAsset asset;
    asset.SetName(SongInfoAsset::ResourcePath("Bench", "Normal"));

    for (auto _ : state) {
        if (!asset.FromJson(chart.json)) {
            state.SkipWithError("the generated chart failed to import (see the log)");
            return;
        }
        benchmark::DoNotOptimize(asset.Value().get());
    }

    // The last import must hold the whole chart, every note converted.
    const SongInfo& info = *asset.Value();
    std::size_t converted = 0;
    for (const SongSection& section : info.notes) converted += section.sectionNotes2 ? section.sectionNotes2->size() : 0;
    if (info.notes.size() != chart.sections || converted != chart.notes) {
        state.SkipWithError(("imported " + std::to_string(info.notes.size()) + " sections and " +
                             std::to_string(converted) + " notes, expected " + std::to_string(chart.sections) +
                             " and " + std::to_string(chart.notes))
                                .c_str());
        return;
    }

    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(chart.json.size()));
    state.counters["doc_MB"] = static_cast<double>(chart.json.size()) / 1.0e6;
    state.counters["notes_per_s"] =
        benchmark::Counter(static_cast<double>(chart.notes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ChartImport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bopper
