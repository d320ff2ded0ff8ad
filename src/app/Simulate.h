// `bopper simulate`: one match run headless at full speed on the virtual clock, printing one
// JSON object with its result, score, health, last song time, judgement counts and every
// judgement in order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bopper {

struct SimulateOptions {
    std::optional<std::filesystem::path> chart;  // a chart document, or:
    std::string song;                            // a built-in song
    std::string difficulty = "normal";
    std::optional<double> musicLength;           // with `chart`: the silent music's length, up to 2 hours
    std::optional<std::filesystem::path> inputs;
    bool autoplay = false;
    int fps = 60;                                  // 1 to 1000
    // judge.atEventTime for this run: each scripted press arrives in the frame whose song time
    // first reaches it, before that frame publishes, stamped with the virtual-clock time of its
    // own song time, and is judged there (the judgement's "time" is the press's own).
    bool judgeAtEventTime = false;
    std::optional<std::filesystem::path> dataDir;  // a fresh temporary folder when absent
    std::filesystem::path assets;                  // the built-in content
    std::filesystem::path generatedAssets;         // the songs generated at build time; may be empty
};

// The process exit code: 0 after a match, 2 for bad input (one line on stderr, nothing written),
// 3 when a finished song's result could not be stored in the data folder (the JSON's "progress"
// says "not stored"). A run on autoplay stores no progress ("unchanged").
int Simulate(const SimulateOptions& options);

}  // namespace bopper
