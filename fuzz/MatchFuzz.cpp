// Fuzz target: a whole headless match, as `bopper simulate --chart` plays it, from a chart
// document. The silent song is cut to two seconds and the frame rate lowered so that one input
// plays in milliseconds; an input of even length plays on autoplay, one of odd length unplayed.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "app/Simulate.h"

namespace bopper::fuzz {

int FuzzMatch(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::filesystem::path chart = ScratchFolder() / "Fuzz_normal.json";
    if (ScratchFolder().empty() || !WriteFile(chart, TextOf(data, size))) return 0;

    SimulateOptions options;
    options.chart = chart;
    options.musicLength = 2.0;
    options.fps = 20;
    options.autoplay = size % 2 == 0;
    options.assets = BOPPER_ASSETS_DIR;
    std::error_code ec;
    if (std::filesystem::is_directory(BOPPER_GENERATED_ASSETS_DIR, ec)) options.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
    const int code = Simulate(options);
    // 0: the match ran; 2: the chart was refused. A match that never ends (1) is a fault.
    BOPPER_FUZZ_CHECK(code == 0 || code == 2);
    return 0;
}

}  // namespace bopper::fuzz
