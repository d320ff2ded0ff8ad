// Checking a chart against the game's limits.
#include "match/ChartLimits.h"

#include "match/HoldChecks.h"

#include <algorithm>
#include <cstdio>

namespace bopper {
namespace {

// Predicts how many timeline nodes a chart will need and reports the first limit it breaks.
// TimelineNodes gives the bare total, while Check adds up the same SectionNodes and NoteNodes note
// by note, so its message can name the place. The counts must follow what the timeline handlers
// add: a handler that starts adding another node needs it counted here too.
std::string Number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string NotePath(std::size_t section, std::size_t note) {
    return "Path 'notes[" + std::to_string(section) + "].sectionNotes[" + std::to_string(note) + "]'";
}

}  // namespace

// Seconds between the checks of a hold, a third of a beat at the first section's tempo: 120 BPM
// gives 0.5 / 3, about 0.167. Later tempo changes do not alter it, and 0 stands for no usable
// tempo.
float ChartLimits::HoldSpacing(const SongInfo& chart) {
    if (chart.notes.empty() || chart.notes.front().bpm <= 0) return 0.0f;
    return 60.0f / static_cast<float>(chart.notes.front().bpm) / 3.0f;
}

std::int64_t ChartLimits::SectionNodes(const SongSection& section, std::int32_t firstBpm) {
    const bool hasNotes = section.sectionNotes2 && !section.sectionNotes2->empty();
    // The turn change at its first note; a tempo change when it sets a new tempo.
    return (hasNotes ? 1 : 0) + (section.changeBPM && section.bpm != firstBpm ? 1 : 0);
}

// The section's note list must exist and hold the index, as neither is checked here. A short note
// in lanes 0 to 3 costs 2 + 2 + 1 = 5 nodes, or 6 as the first of a player's section.
std::int64_t ChartLimits::NoteNodes(const SongSection& section, std::size_t index, float holdSpacing) {
    const SectionNote& note = (*section.sectionNotes2)[index];
    const bool judged = note.noteData >= 0 && note.noteData <= 3;
    // The arrow shown and removed; the note hittable and expired when it is in a lane.
    std::int64_t nodes = 2 + (judged ? 2 : 0);
    // The singer's pose; the player's first note of a section also sends the opponent to rest.
    nodes += (section.mustHitSection && index == 0) ? 2 : 1;
    if (note.isLongNote()) {
        // The arrows' tail checks, and the judge's hold checks on the same points.
        const int count = HoldChecks::Count(note.sustainLength, holdSpacing);
        // Only points beyond the second add nodes: a judged hold with 5 points adds (5 - 2) * 2 =
        // 6. Widening before the multiplication keeps a very long hold from overflowing an int.
        if (count >= 3) nodes += static_cast<std::int64_t>(count - 2) * (judged ? 2 : 1);
    }
    return nodes;
}

std::int64_t ChartLimits::TimelineNodes(const SongInfo& chart) {
    if (chart.notes.empty()) return 0;
    const float spacing = HoldSpacing(chart);
    const std::int32_t firstBpm = chart.notes.front().bpm;
    std::int64_t nodes = 0;
    for (const SongSection& section : chart.notes) {
        nodes += SectionNodes(section, firstBpm);
        if (!section.sectionNotes2) continue;
        for (std::size_t n = 0; n < section.sectionNotes2->size(); ++n) nodes += NoteNodes(section, n, spacing);
    }
    return nodes;
}

// Passing false skips the song's own tempo, which the timeline build does not use; it works from
// the first section's.
std::optional<std::string> ChartLimits::Check(const SongInfo& chart, bool checkSongTempo) {
    if (checkSongTempo && chart.bpm <= 0)
        return "the song's tempo must be above 0 BPM, found " + std::to_string(chart.bpm) + ". Path 'bpm'";
    // Tempos are checked in a pass of their own, so the hold spacing below is never derived from a
    // first tempo of 0 or less.
    for (std::size_t s = 0; s < chart.notes.size(); ++s) {
        if (chart.notes[s].bpm <= 0) {
            return "section " + std::to_string(s) + ": a tempo must be above 0 BPM, found " +
                   std::to_string(chart.notes[s].bpm) + ". Path 'notes[" + std::to_string(s) + "].bpm'";
        }
    }
    const float spacing = HoldSpacing(chart);
    const std::int32_t firstBpm = chart.notes.empty() ? 0 : chart.notes.front().bpm;
    std::int64_t nodes = 0;
    for (std::size_t s = 0; s < chart.notes.size(); ++s) {
        const SongSection& section = chart.notes[s];
        nodes += SectionNodes(section, firstBpm);
        if (!section.sectionNotes2) continue;
        for (std::size_t n = 0; n < section.sectionNotes2->size(); ++n) {
            const SectionNote& note = (*section.sectionNotes2)[n];
            // A negative hold length counts as 0, so a note at 5000 ms with a length of -200 ends
            // at 5000.
            const double endMs = static_cast<double>(note.strumTime) + std::max(0.0f, note.sustainLength);
            if (endMs > kMaxNoteEndMs) {
                return "section " + std::to_string(s) + ", note " + std::to_string(n) + " ends at " +
                       Number(endMs / 1000.0) + " s, past the " +
                       std::to_string(static_cast<int>(kMaxNoteEndMs / 1000.0)) + " s (2 hours) a chart may last. " +
                       NotePath(s, n);
            }
            nodes += NoteNodes(section, n, spacing);
            if (nodes > kMaxTimelineNodes) {
                return "section " + std::to_string(s) + ", note " + std::to_string(n) +
                       " takes the chart's timeline past " + std::to_string(kMaxTimelineNodes) +
                       " nodes (too many notes or holds too long for the tempo). " + NotePath(s, n);
            }
        }
    }
    return std::nullopt;
}

}  // namespace bopper
