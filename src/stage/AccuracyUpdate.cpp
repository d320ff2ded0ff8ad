// The judgement label pops up for the player's judgements.
#include "stage/AccuracyUpdate.h"

#include "engine/log/Log.h"

namespace bopper {
namespace {

// Shows each accepted judgement on the label: Start subscribes to the match's event, and
// OnNoteAccuracy reads the judgement from that event, filters it and updates the visual state and
// clip.
constexpr std::int32_t kLastPlayerLane = 3;

}  // namespace

void AccuracyUpdate::Start() {
    if (!match || !match->noteInputAccuracy) {
        Log::Error("[AccuracyUpdate] | Start | no match state with a judgement event assigned");
        return;
    }
    match->noteInputAccuracy->AddListener(Listener<&AccuracyUpdate::OnNoteAccuracy>());
}

void AccuracyUpdate::OnNoteAccuracy() {
    const NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    // Lanes 0 to 3 pass; 4 and up are ignored.
    if (judgement.data == InputResult::Hold || judgement.key < 0 || judgement.key > kLastPlayerLane)
        return;
    if (accuracyVS) accuracyVS->state(static_cast<int>(judgement.data));
    if (anim) {
        // Stopped first so that a quick second judgement restarts the pop-up from its beginning.
        anim->Stop();
        anim->Play();
    }
}

void AccuracyUpdate::ResetState() {
    if (accuracyVS) accuracyVS->state(0);
    if (anim) anim->Stop();
}

}  // namespace bopper
