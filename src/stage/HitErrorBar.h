// HitErrorBar: a bar under the player's targets that shows how early or late the last presses
// were against the judge's windows. Its width spans the whole window (±1/6 s, early on the left),
// drawn as bands from the outside in: Shit, Bad, Good and Sick, and a centre line at the note's
// time. Each hit of the player's lanes adds a tick at its offset (NoteInputAccuracyEvent::offset),
// coloured by its band; the last kCapacity presses are kept in a ring, the oldest giving way to
// the newest, and each tick fades over kFadeSeconds of game time. Misses (no note to measure
// against), notes let pass, hold checks and the opponent's judgements add nothing.
//
// Holds (set by the scene before the first frame): `match`, the shared match state. Its bands,
// centre line and ticks are children it makes when it wakes, laid out in its own rectangle
// (placed by TargetsHudLayout); nothing is made or freed per press.
// Subscribes (when it starts): the match's noteInputAccuracy event -> OnNoteAccuracy.
// Per frame: the ticks' places and fading, with no allocation.
#pragma once

#include "engine/core/Component.h"
#include "match/MatchDataAsset.h"

#include <array>

namespace bopper {

class Image;
class RectTransform;

class HitErrorBar : public Component {
public:
    static constexpr int kCapacity = 20;
    static constexpr double kFadeSeconds = 6.0;

    MatchDataAsset* match = nullptr;

    void OnNoteAccuracy();

    // The presses kept: at most kCapacity.
    int Count() const { return _count; }
    // The offset, in seconds, of the press `age` presses ago (0 the newest, below Count()).
    float OffsetAt(int age) const;
    // The tick showing the press `age` presses ago, and where its centre lies across the bar
    // (0 the bar's left end, 1 its right end).
    const Image* TickAt(int age) const;
    static float Across(float offset);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Press {
        float offset = 0.0f;
        double time = 0.0;
    };
    int Slot(int age) const { return (_next - 1 - age + kCapacity) % kCapacity; }

    std::array<Press, kCapacity> _ring{};
    std::array<Image*, kCapacity> _ticks{};
    int _next = 0;   // the slot the next press takes
    int _count = 0;
};

}  // namespace bopper
