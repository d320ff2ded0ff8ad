// TSV tables: tokenizing a generated table and reading every cell with its typed reader,
// against a plain split of the same bytes (a std::string_view find loop over lines and tabs)
// in the same run. Bytes per second for both, and the allocations per line of the reader.
#include "AllocCounter.h"

#include "corelib/TSV.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace com::vellum {
namespace {

// A table of `rows` lines of eight cells: an id, a count with thousands separators, a float,
// a flag, an enumeration name, a pair, a colour and a free text.
const std::string& Table(int rows) {
    static std::string text;
    static int made = 0;
    if (made == rows) return text;
    made = rows;
    std::mt19937 rng(7);
    text = "id\tcount\tspeed\tactive\tkind\tpos\tcolor\tnote\r\n";
    for (int r = 0; r < rows; ++r) {
        const unsigned v = rng();
        text += "enemy_" + std::to_string(v % 97) + "\t";
        text += std::to_string(v % 1000) + "," + std::to_string(100 + v % 900) + "\t";
        text += std::to_string(v % 5000) + "." + std::to_string(v % 100) + "\t";
        text += (v & 1) ? "true\t" : "F\t";
        text += (v & 2) ? "TSV2\t" : "TSV3\t";
        text += std::to_string(v % 64) + ".5," + std::to_string(v % 32) + "\t";
        text += (v & 4) ? "#FFCC00\t" : "#0af\t";
        text += "a note of some length " + std::to_string(v) + "\r\n";
    }
    return text;
}

void BM_TsvTokenizeAndRead(benchmark::State& state) {
    const std::string& text = Table(static_cast<int>(state.range(0)));
    double sum = 0;
    std::int64_t lines = 0;
    std::uint64_t allocations = 0;
    // ReadVector2 logs each pair it reads; the line is made, but not printed to the terminal.
    bopper::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        bopper::bench::AllocScope scope;
        for (const TSV::TSVLineInfo& line : TSV::Tokenize(text)) {
            if (line.lineIndex == 0) continue;
            sum += static_cast<double>(line.Cell(0).size());
            sum += line.ReadInt(1, 0);
            sum += line.ReadFloat(2, 0);
            sum += line.ReadBool(3, false);
            sum += static_cast<double>(line.ReadEnum<TSV::EnumTSV>(4));
            sum += line.ReadVector2(5, {}).x;
            sum += line.ReadColor(6, {}).g;
            sum += static_cast<double>(line.Cell(7).size());
            ++lines;
        }
        allocations += scope.Stop();
    }
    bopper::Log::SetConsoleEnabled(true);
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
}

void BM_TsvTokenizeOnly(benchmark::State& state) {
    const std::string& text = Table(static_cast<int>(state.range(0)));
    std::int64_t cells = 0;
    for (auto _ : state)
        for (const TSV::TSVLineInfo& line : TSV::Tokenize(text)) cells += line.nTokens;
    benchmark::DoNotOptimize(cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The floor: lines found with string_view::find('\n') (a CR before it dropped) and tabs with
// find('\t'), cells touched, nothing parsed.
void BM_TsvPlainSplit(benchmark::State& state) {
    const std::string& text = Table(static_cast<int>(state.range(0)));
    const std::string_view all(text);
    std::int64_t cells = 0;
    std::size_t touched = 0;
    for (auto _ : state) {
        std::size_t pos = 0;
        while (pos < all.size()) {
            std::size_t eol = all.find('\n', pos);
            if (eol == std::string_view::npos) eol = all.size();
            std::string_view line = all.substr(pos, eol - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            std::size_t cell = 0;
            while (true) {
                const std::size_t tab = line.find('\t', cell);
                touched += (tab == std::string_view::npos ? line.size() : tab) - cell;
                ++cells;
                if (tab == std::string_view::npos) break;
                cell = tab + 1;
            }
            pos = eol + 1;
        }
    }
    benchmark::DoNotOptimize(cells);
    benchmark::DoNotOptimize(touched);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_TsvTokenizeAndRead)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsvTokenizeOnly)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsvPlainSplit)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace com::vellum
