// Laying a description out in time.
#include "SongPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace songgen {
namespace {

// Turns a checked description into timed bars, chart sections and notes. Build walks the sections
// once, and its helpers share a running clock, the current tempo and a bar counter. For each turn
// the bars are added first, then the chart section, then the notes that belong to it, and only
// then does the clock move on. All helpers place things relative to the clock, so changing that
// order would shift bars or notes in time.
constexpr int kOpponentTonicMidi = 48;  // the opponent sings an octave below the player
constexpr int kPlayerTonicMidi = 60;
constexpr int kBassTonicMidi = 36;
constexpr int kPadTonicMidi = 55;
// Added once after the last bar, so both tracks run 1.5 seconds past the final section.
constexpr double kRingOutMs = 1500;

// A small fixed-seed generator: the same description always gives the same song.
class Random {
public:
    // The added constant keeps seed 0 from starting at state 0, which the shifts in Next would
    // never leave.
    explicit Random(std::uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // The remainder runs from 0 to 99, so 85 accepts 0 to 84. Every call uses up one number, even
    // when the answer is no.
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }

private:
    std::uint32_t _state;
};

// The remainder of a negative number is negative in C++, hence the second step: degree -1 gives
// -1, then 3. Degree 5 gives lane 1.
int LaneOf(int degree) { return ((degree % 4) + 4) % 4; }

double Round2(double ms) { return std::round(ms * 100.0) / 100.0; }

}  // namespace

const char* DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return "easy";
        case Difficulty::Normal: return "normal";
        case Difficulty::Hard: return "hard";
    }
    return "normal";
}

// Levels nest, so a note counts for its own difficulty and the harder ones; the hard count is the
// number of all notes.
std::size_t SongPlan::CountNotes(Difficulty difficulty) const {
    std::size_t count = 0;
    for (const auto& note : notes) count += note.In(difficulty) ? 1 : 0;
    return count;
}

// Expects a description that has passed Parse: the progression must not be empty and every phrase
// a section names must exist.
SongPlan SongPlan::Build(const SongDescription& d) {
    SongPlan plan;
    plan.song = d.song;
    plan.bpm = d.bpm;
    Random random(d.seed);
    const int tonic = d.TonicSemitone();

    int bpm = d.bpm;
    double nowMs = 0;
    // Never reset between sections, so the chord progression carries on where the last section
    // left it.
    std::size_t barIndex = 0;
    auto addBars = [&](int count, bool sung) {
        const double beatMs = 60000.0 / bpm;
        for (int i = 0; i < count; ++i, ++barIndex) {
            const auto& chord = d.progression[barIndex % d.progression.size()];
            const int root = SongDescription::ChordDegree(chord).value_or(0);
            PlannedBar bar;
            // The clock stands still inside this loop, so each bar adds its own offset. At 120 bpm
            // a beat is 500 ms and bar i starts 2000 * i ms after the clock.
            bar.startMs = nowMs + i * 4 * beatMs;
            bar.beatMs = beatMs;
            bar.bassMidi = kBassTonicMidi + tonic + d.DegreeSemitones(root) % 12;
            for (int k = 0; k < 3; ++k) bar.chordMidi[k] = kPadTonicMidi + tonic + d.DegreeSemitones(root + 2 * k);
            bar.sung = sung;
            plan.bars.push_back(bar);
        }
    };
    auto addSection = [&](int bars, bool mustHit, bool changeBPM) {
        PlannedSection section;
        section.lengthInSteps = bars * 16;
        section.bpm = bpm;
        section.changeBPM = changeBPM;
        section.mustHitSection = mustHit;
        // The range starts empty. Singing extends it, and an instrumental section leaves it so.
        section.firstNote = section.endNote = plan.notes.size();
        plan.sections.push_back(section);
    };
    // One singer's turn: the phrase's melody from `startMs`, the hard chart's passing notes added.
    auto sing = [&](const Phrase& phrase, bool player, int shift) {
        const double beatMs = 60000.0 / bpm;
        const int baseMidi = (player ? kPlayerTonicMidi : kOpponentTonicMidi) + tonic;
        auto add = [&](double beat, int degree, double holdMs, double toneMs, Difficulty level) {
            PlannedNote note;
            // Rounding happens on the stored value only. The clock keeps full precision, so errors
            // don't build up over the song.
            note.timeMs = Round2(nowMs + beat * beatMs);
            note.lane = LaneOf(degree);
            note.holdMs = Round2(holdMs);
            note.toneMs = toneMs;
            note.midi = baseMidi + d.DegreeSemitones(degree);
            note.player = player;
            note.level = level;
            plan.notes.push_back(note);
        };
        // Far enough before the phrase that a note on beat 0 passes the spacing test below.
        double lastEasyBeat = -8;
        for (std::size_t i = 0; i < phrase.melody.size(); ++i) {
            const MelodyNote& m = phrase.melody[i];
            const int degree = m.degree + shift;
            const bool onBeat = m.beat == std::floor(m.beat);
            // Beats 0, 0.5 and 1 come out as easy, normal and easy.
            const bool easy = onBeat && m.beat - lastEasyBeat >= 1.0;
            if (easy) lastEasyBeat = m.beat;
            const bool held = m.lengthBeats >= 2.0;
            const double holdMs = held ? (m.lengthBeats - 0.5) * beatMs : 0.0;
            // At 120 bpm a 2-beat note is held for 750 ms and sung for 875, while a half-beat note
            // is a tap sung for 212.5. Both stop short of the written length, leaving a gap before
            // the next note.
            const double toneMs = held ? holdMs + 0.25 * beatMs : std::min(m.lengthBeats, 1.0) * 0.85 * beatMs;
            add(m.beat, degree, holdMs, toneMs, easy ? Difficulty::Easy : Difficulty::Normal);
            // A passing note half a beat later, between this note and the next, for hard.
            if (i + 1 < phrase.melody.size() && !held) {
                const MelodyNote& next = phrase.melody[i + 1];
                // The random draw comes last, so it happens only where a passing note fits; moving
                // it would change every later choice. The two singers draw separately, so an
                // answer may have passing notes where the phrase had none.
                if (next.beat - m.beat >= 1.0 && m.lengthBeats <= 0.5 && random.Chance(85)) {
                    // Steps one degree towards the next note, or up if both are equal: from 2 to 5
                    // the passing note is 3. The shift moves both notes alike, so comparing the
                    // unshifted degrees is enough.
                    const int toward = next.degree > m.degree ? 1 : (next.degree < m.degree ? -1 : 1);
                    add(m.beat + 0.5, degree + toward, 0.0, 0.4 * beatMs, Difficulty::Hard);
                }
            }
        }
        plan.sections.back().endNote = plan.notes.size();
    };

    for (const Section& section : d.sections) {
        bool changed = false;
        // A section that repeats the current tempo is not marked as a change. A new tempo stays
        // for later sections until another replaces it.
        if (section.bpm && *section.bpm != bpm) {
            bpm = *section.bpm;
            changed = true;
        }
        const double beatMs = 60000.0 / bpm;
        if (section.phrases.empty()) {
            // Music only, split into the two singers' turns so that turns keep alternating.
            addBars(section.bars, false);
            for (int half = 0; half < 2; ++half) {
                addSection(section.bars / 2, half == 1, changed && half == 0);
                nowMs += section.bars / 2 * 4 * beatMs;
            }
            continue;
        }
        for (std::size_t p = 0; p < section.phrases.size(); ++p) {
            const Phrase& phrase = d.phrases.at(section.phrases[p]);
            for (int turn = 0; turn < 2; ++turn) {
                addBars(phrase.bars, true);
                // Only the first turn of the section's first phrase carries the tempo change, as
                // the tempo is already in force for the rest.
                addSection(phrase.bars, turn == 1, changed && p == 0 && turn == 0);
                sing(phrase, turn == 1, turn == 1 ? section.answerShift : 0);
                nowMs += phrase.bars * 4 * beatMs;
            }
        }
    }
    plan.lengthMs = nowMs + kRingOutMs;
    return plan;
}

}  // namespace songgen
