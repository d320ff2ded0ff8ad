// Key-value text (the configuration asset's format): reading a generated document of 20 000
// entries into its ordered key-value list, against a plain split of the same bytes (lines by
// find('\n'), each at its first delimiter) in the same run. Bytes per second for both.
#include "variables/VUtils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace ember::va2 {
namespace {

// `entries` lines "key_N : value", some with spaces round the parts, a CR or a second ':'.
const std::string& Document(int entries) {
    static std::string text;
    static int made = 0;
    if (made == entries) return text;
    made = entries;
    std::mt19937 rng(11);
    text.clear();
    for (int e = 0; e < entries; ++e) {
        const unsigned v = rng();
        text += (v & 1) ? "  " : "";
        text += "setting_" + std::to_string(e);
        text += (v & 2) ? " : " : ":";
        switch (v % 4) {
            case 0: text += std::to_string(v % 100000); break;
            case 1: text += std::to_string(v % 1000) + "." + std::to_string(v % 97); break;
            case 2: text += (v & 8) ? "true" : "false"; break;
            default: text += "a value with words and a:colon " + std::to_string(v); break;
        }
        text += (v & 16) ? "\r\n" : "\n";
    }
    return text;
}

void BM_KeyValueRead(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) entries += VUtils::ReadKJson(text, ':').size();
    benchmark::DoNotOptimize(entries);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The floor: each line found and cut at its first ':', nothing trimmed, kept or checked.
void BM_KeyValuePlainSplit(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    const std::string_view all(text);
    std::size_t touched = 0;
    for (auto _ : state) {
        std::size_t pos = 0;
        while (pos < all.size()) {
            std::size_t eol = all.find('\n', pos);
            if (eol == std::string_view::npos) eol = all.size();
            const std::string_view line = all.substr(pos, eol - pos);
            const std::size_t colon = line.find(':');
            touched += colon == std::string_view::npos ? line.size() : colon;
            pos = eol + 1;
        }
    }
    benchmark::DoNotOptimize(touched);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_KeyValueRead)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyValuePlainSplit)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember::va2
