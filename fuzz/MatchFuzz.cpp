// Fuzz target: a whole headless match, as `bopper simulate --chart` plays it, from a chart
// document, optionally followed by a line "#inputs" and the scripted presses to play it with
// (`--inputs`). The silent song is cut to two seconds and the frame rate lowered so that one input
// plays in milliseconds; without presses, an input of even length plays on autoplay, one of odd
// length unplayed.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "app/Simulate.h"

namespace bopper::fuzz {

int FuzzMatch(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::filesystem::path& folder = ScratchFolder();
    if (folder.empty()) return 0;
    std::string_view chartText = TextOf(data, size);
    SimulateOptions options;
    constexpr std::string_view kInputs = "\n#inputs\n";
    if (const auto at = chartText.find(kInputs); at != std::string_view::npos) {
        options.inputs = folder / "inputs.tsv";
        if (!WriteFile(*options.inputs, chartText.substr(at + kInputs.size()))) return 0;
        chartText = chartText.substr(0, at);
    } else {
        options.autoplay = size % 2 == 0;
    }
    options.chart = folder / "Fuzz_normal.json";
    if (!WriteFile(*options.chart, chartText)) return 0;
    options.musicLength = 2.0;
    options.fps = 20;
    options.assets = BOPPER_ASSETS_DIR;
    std::error_code ec;
    if (std::filesystem::is_directory(BOPPER_GENERATED_ASSETS_DIR, ec)) options.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
    const int code = Simulate(options);
    // 0: the match ran; 2: the chart or the presses were refused. A match that never ends (1) is a fault.
    BOPPER_FUZZ_CHECK(code == 0 || code == 2);
    return 0;
}

}  // namespace bopper::fuzz
