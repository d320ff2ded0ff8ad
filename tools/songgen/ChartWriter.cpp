// Writing a chart document.
#include "ChartWriter.h"

#include <cstdio>

namespace songgen {
namespace {

// Builds the chart document as text, header first, then one object per section holding the notes
// of the chosen difficulty. Numbers go through Append, which formats into a fixed 160-byte buffer,
// so a single piece longer than 159 characters would be cut short. The song's name is joined
// directly and has no such limit.
void Append(std::string& out, const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    out += text;
}

}  // namespace

std::string ChartWriter::Write(const SongPlan& plan, Difficulty difficulty) {
    // Faster scrolling on harder charts.
    const double speed = difficulty == Difficulty::Easy ? 1.6 : (difficulty == Difficulty::Normal ? 1.9 : 2.2);
    std::string out;
    out += "{\n  \"song\": \"" + plan.song + "\",\n";
    Append(out, "  \"bpm\": %d,\n  \"needVoices\": true,\n  \"theme\": \"stage\",\n  \"speed\": %.1f,\n  \"notes\": [",
           plan.bpm, speed);
    for (std::size_t s = 0; s < plan.sections.size(); ++s) {
        const PlannedSection& section = plan.sections[s];
        Append(out, "%s\n    {\"lengthInSteps\": %d, \"bpm\": %d, \"changeBPM\": %s, \"mustHitSection\": %s,\n",
               s == 0 ? "" : ",", section.lengthInSteps, section.bpm, section.changeBPM ? "true" : "false",
               section.mustHitSection ? "true" : "false");
        out += "     \"sectionNotes\": [";
        bool first = true;
        // The section's notes are a half-open range, so equal bounds give an empty list.
        for (std::size_t i = section.firstNote; i < section.endNote; ++i) {
            const PlannedNote& note = plan.notes[i];
            if (!note.In(difficulty)) continue;
            Append(out, "%s[%.2f, %d, %.2f]", first ? "" : ", ", note.timeMs, note.lane, note.holdMs);
            // Cleared only after a note is written, since the filter may skip the section's first
            // notes.
            first = false;
        }
        out += "]}";
    }
    out += "\n  ]\n}\n";
    return out;
}

}  // namespace songgen
