// GeneratedChart: a chart document made from a recipe, for the match benchmarks. Sections of
// sixteen steps take turns between the opponent (first) and the player; the active side gets a
// note every 1/notesPerStep step on a lane drawn from a fixed sequence, skipping lanes that a hold
// (or a note just before) still keeps busy, so that automatic play can hit every note. Same bytes
// on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bopper::bench {

struct GeneratedChart {
    struct Recipe {
        double noteSeconds = 180.0;    // notes from song time 0 up to here
        int bpm = 150;
        int changedBpm = 0;            // 0: one tempo throughout
        double changeAtSeconds = 0.0;  // the first section starting at or after this time takes changedBpm
        int notesPerStep = 1;
        int holdEvery = 0;             // every n-th note is a hold; 0: taps only
        int holdSteps = 2;             // a hold's length in steps
        std::uint32_t seed = 1;
    };

    std::string json;
    std::size_t sections = 0;
    std::size_t notes = 0;
    std::size_t holds = 0;
    std::size_t tempoChanges = 0;
    double lastNoteEndSeconds = 0.0;

    static GeneratedChart Make(const Recipe& recipe);

    // 110 notes a second on the singing side (11 a step at 150 bpm): with arrows shown 5 s ahead
    // and kept 0.5 s after their note, about 600 are on screen across the eight lanes.
    static constexpr Recipe kStressRecipe{.noteSeconds = 160.0,
                                          .bpm = 150,
                                          .changedBpm = 0,
                                          .changeAtSeconds = 0.0,
                                          .notesPerStep = 11,
                                          .holdEvery = 60,
                                          .holdSteps = 2,
                                          .seed = 11u};
    // The stress chart, made once.
    static const GeneratedChart& Stress();
};

}  // namespace bopper::bench
