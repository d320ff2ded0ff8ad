// SongPlan: a description laid out in time — the chart sections in play order, every note
// of both singers with its time, lane, hold, pitch and the easiest difficulty that has it,
// and the bars with their chords for the band. Charts and both audio tracks are made from it,
// so a chart note and its sung tone share one record.
#pragma once

#include "SongDescription.h"

#include <vector>

namespace songgen {

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

inline constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};
const char* DifficultyName(Difficulty difficulty);  // "easy", "normal", "hard"

struct PlannedNote {
    double timeMs = 0;        // from the start of the song, on the sixteenth grid
    int lane = 0;             // 0-3
    double holdMs = 0;        // 0 for a tap
    double toneMs = 0;        // how long the voice sings it
    int midi = 60;            // the sung pitch
    bool player = false;      // true: the player's answer; false: the opponent's phrase
    Difficulty level = Difficulty::Easy;  // the easiest chart that has the note

    bool In(Difficulty difficulty) const { return static_cast<int>(level) <= static_cast<int>(difficulty); }
};

struct PlannedSection {
    int lengthInSteps = 16;
    int bpm = 120;
    bool changeBPM = false;
    bool mustHitSection = false;
    std::size_t firstNote = 0;  // the section's notes are notes[firstNote, endNote)
    std::size_t endNote = 0;
};

struct PlannedBar {
    double startMs = 0;
    double beatMs = 500;
    int bassMidi = 36;        // the chord's root, low
    int chordMidi[3] = {60, 64, 67};  // the chord's triad in the pad's register
    bool sung = false;        // part of a sung section
};

struct SongPlan {
    std::string song;
    int bpm = 120;
    std::vector<PlannedSection> sections;
    std::vector<PlannedNote> notes;  // in time order
    std::vector<PlannedBar> bars;
    double lengthMs = 0;             // the music's length, its ring-out included

    static SongPlan Build(const SongDescription& description);
    std::size_t CountNotes(Difficulty difficulty) const;
};

}  // namespace songgen
