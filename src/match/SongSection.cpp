// Converting a section's note arrays into notes.
#include "match/SongSection.h"

#include <stdexcept>
#include <string>

namespace bopper {

// Builds a section's note objects from its raw number arrays, keeping their order and indexes. A
// section without raw arrays keeps whatever sectionNotes2 it already has.
void SongSection::ConvertToV2_SectionNotes() {
    if (!sectionNotes) return;
    // Starts a fresh list, so a second run doesn't double the notes; it also destroys the old
    // ones, leaving pointers such as SongNoteTM::noteInfo dangling.
    sectionNotes2.emplace();
    sectionNotes2->reserve(sectionNotes->size());
    for (std::size_t i = 0; i < sectionNotes->size(); ++i) {
        try {
            sectionNotes2->emplace_back((*sectionNotes)[i]);
        } catch (const std::out_of_range& e) {
            throw std::out_of_range("note " + std::to_string(i) + ": " + e.what());
        }
    }
}

const reflect::ClassInfo<SongSection>& SongSection::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<SongSection> info{
        Field("lengthInSteps", &SongSection::lengthInSteps),
        Field("bpm", &SongSection::bpm),
        Field("changeBPM", &SongSection::changeBPM),
        Field("mustHitSection", &SongSection::mustHitSection),
        Field("typeOfSection", &SongSection::typeOfSection),
        Field("sectionNotes2", &SongSection::sectionNotes2),
        Field("sectionNotes", &SongSection::sectionNotes),
    };
    return info;
}

}  // namespace bopper
