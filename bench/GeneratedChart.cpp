// Writing a generated chart document.
#include "GeneratedChart.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bopper::bench {
namespace {

// Over one frame at 60 fps: two notes of one lane never reach the hit line in the same frame.
constexpr double kLaneGapMs = 25.0;
constexpr int kStepsPerSection = 16;

}  // namespace

// Walks song time one section at a time, appending the JSON and updating the totals in the same
// pass, so the counts match the text. A section that starts before endMs is written in full form,
// but its notes stop at endMs.
GeneratedChart GeneratedChart::Make(const Recipe& recipe) {
    GeneratedChart chart;
    std::string& out = chart.json;
    char buf[224];
    std::snprintf(buf, sizeof buf,
                  R"({"song":"Bench","bpm":%d,"needVoices":false,"theme":"stage","speed":2.2,"notes":[)", recipe.bpm);
    out += buf;

    const double endMs = recipe.noteSeconds * 1000.0;
    // Zero or negative would leave no slots and break the division for spacing below.
    const int perStep = std::max(1, recipe.notesPerStep);
    std::uint32_t lcg = recipe.seed;
    std::array<double, 8> busyUntil{};  // per side and lane: no new note before this time (ms)
    busyUntil.fill(-1.0e9);
    int previousBpm = recipe.bpm;
    double sectionStart = 0.0;

    while (sectionStart < endMs) {
        // Tested at section starts only: at 150 bpm a section lasts 1600 ms, so a change asked for
        // at 90 s begins with the section at 91.2 s.
        const bool changed = recipe.changedBpm > 0 && sectionStart >= recipe.changeAtSeconds * 1000.0;
        const int bpm = changed ? recipe.changedBpm : recipe.bpm;
        const bool changeBpm = bpm != previousBpm;
        if (changeBpm) ++chart.tempoChanges;
        previousBpm = bpm;
        // A step is a quarter of a beat, 60000 / bpm / 4: 100 ms at 150 bpm.
        const double stepMs = 15000.0 / bpm;
        const double sectionEnd = sectionStart + kStepsPerSection * stepMs;
        const bool player = chart.sections % 2 == 1;
        // Only busyUntil uses this offset; the lane written stays 0 to 3, and mustHitSection tells
        // whose it is.
        const std::size_t side = player ? 0 : 4;

        std::snprintf(buf, sizeof buf,
                      R"(%s{"lengthInSteps":%d,"bpm":%d,"changeBPM":%s,"mustHitSection":%s,"typeOfSection":0,"sectionNotes":[)",
                      chart.sections == 0 ? "" : ",", kStepsPerSection, bpm, changeBpm ? "true" : "false",
                      player ? "true" : "false");
        out += buf;

        bool first = true;
        const double spacing = stepMs / perStep;
        for (int i = 0; i < kStepsPerSection * perStep; ++i) {
            const double time = sectionStart + i * spacing;
            if (time >= endMs) break;
            // Advanced for every slot, even one that ends up without a note. Unsigned wraparound
            // is intended, and the lane comes from the high bits because the low bits of such a
            // sequence repeat quickly.
            lcg = lcg * 1664525u + 1013904223u;
            const int wanted = static_cast<int>((lcg >> 24) % 4u);
            int lane = -1;
            // Tries the drawn lane first, then the next ones in a circle: 3, 0, 1, 2 when 3 is
            // drawn.
            for (int k = 0; k < 4 && lane < 0; ++k) {
                const int candidate = (wanted + k) % 4;
                if (busyUntil[side + candidate] <= time) lane = candidate;
            }
            if (lane < 0) continue;  // every lane still busy: no note here

            const bool hold = recipe.holdEvery > 0 && (chart.notes + 1) % static_cast<std::size_t>(recipe.holdEvery) == 0;
            const double length = hold ? recipe.holdSteps * stepMs : 0.0;
            // A two-step hold at 150 bpm blocks its lane for 300 ms: 200 ms of length and one step
            // for the release. The array outlives the section, so a hold crossing the boundary
            // still counts when this side sings again.
            busyUntil[side + lane] = time + (hold ? length + stepMs : kLaneGapMs);
            std::snprintf(buf, sizeof buf, "%s[%.3f,%d,%.3f]", first ? "" : ",", time, lane, length);
            out += buf;
            first = false;
            ++chart.notes;
            if (hold) ++chart.holds;
            // The maximum is needed because an earlier hold can outlast later taps, and can also
            // run past endMs.
            chart.lastNoteEndSeconds = std::max(chart.lastNoteEndSeconds, (time + length) / 1000.0);
        }
        out += "]}";
        ++chart.sections;
        sectionStart = sectionEnd;
    }
    out += "]}";
    return chart;
}

const GeneratedChart& GeneratedChart::Stress() {
    static const GeneratedChart chart = Make(kStressRecipe);
    return chart;
}

}  // namespace bopper::bench
