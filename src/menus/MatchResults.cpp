// The player's judgements counted into a song's results, and a session's sum of them.
#include "menus/MatchResults.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace bopper {
namespace {

// Tallies judgements in an array indexed by the enum's value, and works out notes and accuracy
// from those tallies on request, so they cannot drift apart. Record feeds one song; Add folds
// finished songs into a session. Sums go through this helper, which adds in 64 bits and clamps:
// INT32_MAX plus 1 stays INT32_MAX.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

double MatchResults::Weight(InputResult result) {
    switch (result) {
        case InputResult::Sick: return 1.0;
        case InputResult::Good: return 0.75;
        case InputResult::Bad: return 0.5;
        case InputResult::Shit: return 0.25;
        default: return 0.0;
    }
}

void MatchResults::Record(std::int32_t lane, InputResult result, float offset) {
    if (lane < 0 || lane >= PlayerLaneCount) return;
    const auto index = static_cast<std::size_t>(result);
    if (result == InputResult::Hold || index >= kKinds) return;
    _counts[index] = SaturatingAdd(_counts[index], 1);
    if (result == InputResult::None || result == InputResult::Miss) {
        _combo = 0;
        return;
    }
    _combo = SaturatingAdd(_combo, 1);
    longestCombo = std::max(longestCombo, _combo);
    if (!std::isfinite(offset) || _timedHits == INT32_MAX) return;
    ++_timedHits;
    _offsetSum += offset;
    _offsetSquares += static_cast<double>(offset) * offset;
}

double MatchResults::MeanOffset() const { return _timedHits > 0 ? _offsetSum / _timedHits : 0.0; }

double MatchResults::OffsetSpread() const {
    if (_timedHits <= 0) return 0.0;
    const double mean = MeanOffset();
    return std::sqrt(std::max(0.0, _offsetSquares / _timedHits - mean * mean));
}

std::int32_t MatchResults::Count(InputResult result) const {
    const auto index = static_cast<std::size_t>(result);
    return index < kKinds ? _counts[index] : 0;
}

std::int32_t MatchResults::Notes() const {
    std::int32_t notes = 0;
    // Miss is left out because it belongs to no note; adding it would lower the accuracy.
    for (InputResult r : {InputResult::None, InputResult::Shit, InputResult::Bad, InputResult::Good, InputResult::Sick})
        notes = SaturatingAdd(notes, Count(r));
    return notes;
}

// One each of Sick, Good, Bad and None gives (1 + 0.75 + 0.5) / 4 = 0.5625: None adds only to the
// divisor.
double MatchResults::Accuracy() const {
    const std::int32_t notes = Notes();
    if (notes <= 0) return 0.0;
    double weighted = 0.0;
    for (InputResult r : {InputResult::Shit, InputResult::Bad, InputResult::Good, InputResult::Sick})
        weighted += Weight(r) * Count(r);
    return weighted / notes;
}

void MatchResults::Add(const MatchResults& song) {
    score = SaturatingAdd(score, song.score);
    longestCombo = std::max(longestCombo, song.longestCombo);
    for (std::size_t i = 0; i < kKinds; ++i) _counts[i] = SaturatingAdd(_counts[i], song._counts[i]);
    _timedHits = SaturatingAdd(_timedHits, song._timedHits);
    _offsetSum += song._offsetSum;
    _offsetSquares += song._offsetSquares;
}

}  // namespace bopper
