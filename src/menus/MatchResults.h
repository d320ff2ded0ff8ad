// MatchResults: the results of the player's side of a song (or a session's songs summed) —
// the score, the count of each judgement, the longest combo and the accuracy derived from them.
//
// What counts: only the player's lanes (0 to 3). A note hit is Sick, Good, Bad or Shit; a note
// that passed unhit (judged None) is a missed note. A press with no note waiting (Miss) is no
// note: it is counted and breaks the combo, but leaves the accuracy alone, which measures the
// chart's notes only. Hold checks (Hold) are part of a note already judged: neither counted nor
// breaking anything. A plain value: recording a judgement never allocates.
// Timing: the offsets of the player's hits (Sick to Shit; judged song time less the note's time)
// give their mean (above 0: late) and spread, which the results card offers to the audio offset.
#pragma once

#include "match/MatchTypes.h"

#include <array>
#include <cstdint>

namespace bopper {

class MatchResults {
public:
    // The weights of the accuracy: Sick 1, Good 0.75, Bad 0.5, Shit 0.25, a missed note 0.
    static double Weight(InputResult result);

    std::int32_t score = 0;  // the song's score (summed over a session's songs)
    std::int32_t longestCombo = 0;  // the longest run of hits; a session's is its songs' longest

    // Counts one judgement of lane `lane`; any other lane than the player's is ignored. A hit's
    // `offset` (seconds) goes into the timing.
    void Record(std::int32_t lane, InputResult result, float offset = 0.0f);
    // The count of one judgement: None is the missed notes, Miss the presses with no note; Hold is 0.
    std::int32_t Count(InputResult result) const;
    // Notes judged: hit or missed.
    std::int32_t Notes() const;
    // The weighted share of the notes hit, 0 to 1; 0 when no note was judged.
    double Accuracy() const;
    // The combo running now (0 after a miss).
    std::int32_t Combo() const { return _combo; }

    // The hits whose offsets are counted, their mean offset and its standard deviation (seconds);
    // 0 and 0 without hits.
    std::int32_t TimedHits() const { return _timedHits; }
    double MeanOffset() const;
    double OffsetSpread() const;

    // Adds a finished song to a session's results: scores and counts add up, the longest combo
    // is the longer one (a combo does not run from one song into the next).
    void Add(const MatchResults& song);

    static constexpr std::int32_t PlayerLaneCount = 4;

private:
    static constexpr std::size_t kKinds = static_cast<std::size_t>(InputResult::Sick) + 1;
    std::array<std::int32_t, kKinds> _counts{};
    std::int32_t _combo = 0;
    std::int32_t _timedHits = 0;
    double _offsetSum = 0.0;
    double _offsetSquares = 0.0;
};

}  // namespace bopper
