// `bopper check-chart FILE`: validates a chart and prints its summary.
#pragma once

#include "match/ChartSummary.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace bopper {

// Returns the process exit code: 0 for a valid chart, 2 for one that fails to import or build
// (or a file that cannot be read or is too big).
int CheckChart(const std::filesystem::path& file);
// The same for a chart document already read; `name` is its file's stem ("Sample_normal").
int CheckChartText(std::string_view json, std::string_view name);
// The chart document imported as a match imports it, and its timeline built with the match's own
// handlers in the match's order, summed up; nothing when it does not import or build (the log
// says why).
std::optional<ChartSummary> SummariseChart(std::string_view json, std::string_view name);

}  // namespace bopper
