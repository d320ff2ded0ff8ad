// `bopper check-chart FILE`: validates a chart and prints its summary.
#pragma once

#include <filesystem>

namespace bopper {

// Returns the process exit code: 0 for a valid chart, 2 for one that fails to import or build.
int CheckChart(const std::filesystem::path& file);

}  // namespace bopper
