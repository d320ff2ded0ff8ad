// Converting a whole chart's note arrays.
#include "match/SongInfo.h"

#include <stdexcept>
#include <string>

namespace bopper {

// Converts a chart section by section and stops at the first broken note. Sections before that one
// stay converted, and the error gains its place on the way up.
void SongInfo::DoConversion() {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        try {
            notes[i].ConvertToV2_SectionNotes();
        } catch (const std::out_of_range& e) {
            // With the section's own prefix this reads like "section 3, note 5: a note needs three
            // numbers ...", both counted from 0.
            throw std::out_of_range("section " + std::to_string(i) + ", " + e.what());
        }
    }
}

const reflect::ClassInfo<SongInfo>& SongInfo::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<SongInfo> info{
        Field("song", &SongInfo::song),
        Field("bpm", &SongInfo::bpm),
        Field("needVoices", &SongInfo::needVoices),
        Field("theme", &SongInfo::theme),
        Field("speed", &SongInfo::speed),
        Field("notes", &SongInfo::notes),
    };
    return info;
}

}  // namespace bopper
