// InputKeyInfo: one lane's queue of hittable notes, oldest first (in the order their windows
// opened), and the judging of a press against it. Plain object; the InputController holds one
// per lane and the timeline's nodes fill and empty them.
#pragma once

#include "match/MatchTypes.h"
#include "match/TimeNode.h"

#include <cstdint>
#include <vector>

namespace bopper {

class NoteInputAccuracyEvent;

class InputKeyInfo {
public:
    std::int32_t keyIndex = 0;  // the lane, 0 to 7
    std::vector<const AddInputNodeTM*> queue;

    InputKeyInfo() { queue.reserve(8); }

    // The note's window opened (callback of its AddInputNodeTM). A note already waiting is not
    // queued twice (a timeline that stepped back fires its nodes again).
    void Add(TimeNode& node);
    void Clear() { queue.clear(); }
    // A note is waiting: a press now judges it (otherwise a press is a Miss).
    bool HasWaiting() const { return !queue.empty(); }

    // Judges a press at `songTime`: the oldest waiting note by its distance from the hit time
    // (Sick, Good, Bad or Shit), or Miss with nothing waiting (logged
    // "[InputKeyInfo] | CheckAccuracy | InputResult.Miss"). The judgement is published on
    // `onNoteMatchEvent` (lane, note — none for a miss — and result) when one is given.
    InputResult CheckAccuracy(float songTime, NoteInputAccuracyEvent* onNoteMatchEvent);
    // The note of `node` expired: if it is still waiting it leaves the queue, None is published
    // (without a note) and the answer is true; a note that was hit is no longer there (false).
    bool Remove(const SongNoteTM& node, NoteInputAccuracyEvent* onNoteMatchEvent);

    // The result for a press `delta` seconds from the hit time (song time − hit time).
    static InputResult Grade(float delta);
};

}  // namespace bopper
