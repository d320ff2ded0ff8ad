// Fuzz target: a chart document imported as a match imports it, then its timeline built with the
// match's own handlers in the match's order and summed up as `bopper check-chart` does.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "app/CheckChart.h"
#include "match/ChartSummary.h"

#include <optional>

namespace bopper::fuzz {

int FuzzChart(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::optional<ChartSummary> summary = SummariseChart(TextOf(data, size), "Fuzz_normal");
    if (!summary) return 0;
    int byKind = 0;
    for (const auto& [kind, count] : summary->nodesByKind) byKind += count;
    BOPPER_FUZZ_CHECK(byKind == summary->timelineNodes);
    BOPPER_FUZZ_CHECK(summary->playerSections + summary->opponentSections == summary->sections);
    BOPPER_FUZZ_CHECK(!summary->ToText().empty());
    return 0;
}

}  // namespace bopper::fuzz
