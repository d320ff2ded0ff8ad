// The two match events: the judgement of a note (with its lane and the note) and the
// turn passing between the singers.
#pragma once

#include "match/MatchTypes.h"
#include "match/SectionNote.h"
#include "variables/VEventT.h"

namespace bopper {

class NoteInputAccuracyEvent : public ember::va2::VEventT<InputResult> {
public:
    std::int32_t key = 0;               // lane 0 to 7 of the judgement
    const SectionNote* note = nullptr;  // the judged note; none for Miss and None
    // A hit's distance from its note, in seconds: the song time it was judged at less the note's
    // time (below 0: early). 0 for Miss, None and Hold.
    float offset = 0.0f;

    // Writes the lane, the note and the offset, sets the payload and triggers, in one step.
    void Publish(std::int32_t lane, const SectionNote* judged, InputResult result, float hitOffset = 0.0f) {
        key = lane;
        note = judged;
        offset = hitOffset;
        SetData(result, true);
    }

    std::string_view TypeName() const override { return "NoteInputAccuracyEvent"; }
};

class PlayerTurnEvent : public ember::va2::VEventT<PlayerType> {
public:
    bool isPlayer1() const { return data == PlayerType::Player1; }
    std::string_view TypeName() const override { return "PlayerTurnEvent"; }
};

}  // namespace bopper
