// SongSection: one section of a chart — its length, tempo, whose turn it is and its notes.
#pragma once

#include "match/SectionNote.h"

#include <optional>
#include <vector>

namespace bopper {

struct SongSection {
    std::int32_t lengthInSteps = 16;  // 16 steps = 4 beats
    std::int32_t bpm = 165;
    bool changeBPM = false;           // the section starts a new tempo
    bool mustHitSection = true;       // true: the player's notes; false: the opponent's
    std::int32_t typeOfSection = 0;   // carried, not read by the match
    // The notes as objects, made by the import from `sectionNotes`: the list the match reads.
    std::optional<std::vector<SectionNote>> sectionNotes2;
    // The notes as written in the chart document.
    std::optional<std::vector<std::vector<float>>> sectionNotes;

    // Builds `sectionNotes2` from `sectionNotes` (the note arrays must have three numbers).
    void ConvertToV2_SectionNotes();

    static const reflect::ClassInfo<SongSection>& Reflection();
};

}  // namespace bopper
