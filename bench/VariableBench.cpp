// Variable assets: reading a value, and setting a new value that one listener hears.
// The set is expected to allocate nothing; the allocation count is reported, not assumed.
#include "AllocCounter.h"

#include "variables/NumberAssets.h"
#include "variables/VEvent.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace ember::va2 {
namespace {

template <class Asset>
void BM_AssetRead(benchmark::State& state) {
    Asset asset;
    asset.SetValue(42);
    for (auto _ : state) benchmark::DoNotOptimize(asset.Value());
    state.counters["reads"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_AssetRead, IntAsset);
BENCHMARK_TEMPLATE(BM_AssetRead, FloatAsset);

struct ChangeListener {
    std::int64_t calls = 0;
    void OnChange() { ++calls; }
};

template <class Asset>
void BM_AssetSetWithListener(benchmark::State& state) {
    Asset asset;
    asset.SetName("Bench.Value");
    VEvent changed;
    asset.onChange = &changed;
    ChangeListener listener;
    changed.AddListener(VEvent::Callback::Bind<&ChangeListener::OnChange>(&listener));

    typename Asset::ValueType next = 1;
    std::uint64_t allocations = 0;
    {
        bopper::bench::AllocScope scope;
        for (auto _ : state) {
            // Two exact values in turn: every set is a real change, so every set is reported.
            next = next == 1 ? 2 : 1;
            benchmark::DoNotOptimize(asset.SetValue(next));
        }
        allocations = scope.Stop();
    }

    const auto changes = static_cast<std::int64_t>(state.iterations());
    if (listener.calls != changes) {
        state.SkipWithError(("the listener heard " + std::to_string(listener.calls) + " of " +
                             std::to_string(changes) + " changes")
                                .c_str());
        return;
    }
    state.counters["changes"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kIsRate);
    state.counters["allocs_per_change"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK_TEMPLATE(BM_AssetSetWithListener, IntAsset);
BENCHMARK_TEMPLATE(BM_AssetSetWithListener, FloatAsset);

}  // namespace
}  // namespace ember::va2
