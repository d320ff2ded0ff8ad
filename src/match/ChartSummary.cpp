// Counting a chart and its timeline.
#include "match/ChartSummary.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace bopper {

// Reduces a chart and its built timeline to plain counts and then prints them. Of walks the
// sections once, filing each note under the singer its section belongs to, and takes the node
// counts from the timeline it is handed, so the caller must pass the timeline built from the same
// chart. ToText reads the filled fields and changes nothing.
ChartSummary ChartSummary::Of(const SongInfo& chart, const TimeMachine& timeline) {
    ChartSummary s;
    s.song = chart.song;
    s.bpm = chart.bpm;
    s.sections = static_cast<int>(chart.notes.size());
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const SongSection& section = chart.notes[i];
        (section.mustHitSection ? s.playerSections : s.opponentSections)++;
        // A flagged section is listed even when its tempo equals the one before; the index counts
        // from 0.
        if (section.changeBPM) s.tempoChanges.emplace_back(static_cast<int>(i), section.bpm);
        if (!section.sectionNotes2) continue;
        for (const SectionNote& note : *section.sectionNotes2) {
            (section.mustHitSection ? s.playerNotes : s.opponentNotes)++;
            // These notes stay in their singer's total as well, so the counts overlap.
            if (note.noteData < 0 || note.noteData > 3) s.otherLaneNotes++;
            if (note.isLongNote()) s.longNotes++;
            // A negative sustain counts as zero: a note at 5000 ms with a sustain of -200 ends at
            // 5000, one with 750 at 5750. A chart without notes keeps 0.
            s.lastNoteEndMs = std::max(s.lastNoteEndMs, note.strumTime + std::max(note.sustainLength, 0.0f));
        }
    }
    for (const auto& node : timeline.listNotes) s.nodesByKind[std::string(node->KindName())]++;
    s.timelineNodes = static_cast<int>(timeline.listNotes.size());
    return s;
}

std::string ChartSummary::ToText() const {
    std::ostringstream out;
    char last[32];
    std::snprintf(last, sizeof last, "%.3f", lastNoteEndMs / 1000.0f);
    out << "song: " << song << "\n"
        << "starting tempo: " << bpm << " BPM\n"
        << "sections: " << sections << " (player " << playerSections << ", opponent " << opponentSections << ")\n"
        << "notes: " << playerNotes + opponentNotes << " (player " << playerNotes << ", opponent " << opponentNotes << ")\n"
        << "long notes: " << longNotes << "\n";
    if (otherLaneNotes > 0) out << "notes outside lanes 0-3 (not played): " << otherLaneNotes << "\n";
    out << "last note ends at: " << last << " s\n"
        << "tempo changes: " << tempoChanges.size();
    for (std::size_t i = 0; i < tempoChanges.size(); ++i)
        out << (i == 0 ? " (" : ", ") << "section " << tempoChanges[i].first << ": " << tempoChanges[i].second << " BPM";
    // The bracket is opened by the first tempo change, so it is closed only when there was one.
    out << (tempoChanges.empty() ? "" : ")") << "\n"
        << "timeline nodes: " << timelineNodes << "\n";
    for (const auto& [kind, count] : nodesByKind) out << "  " << kind << ": " << count << "\n";
    return out.str();
}

}  // namespace bopper
