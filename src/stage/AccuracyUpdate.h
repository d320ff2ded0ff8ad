// AccuracyUpdate: the judgement label. Every judgement of a player's lane shows its look (the
// visual state whose index is the InputResult, 0 None to 5 Sick) and replays the label's pop-up.
// Judgements of the opponent's lanes and hold checks leave the label alone.
//
// Holds (set by the scene before the first frame): `match`, the shared match state; `accuracyVS`,
// the label's visual state; `anim`, a clip player whose default clip is the pop-up.
// Subscribes (when it starts): the match's noteInputAccuracy event -> OnNoteAccuracy.
// ResetState is for the content (the end of the pop-up, say); no match component calls it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ClipPlayer.h"
#include "match/MatchDataAsset.h"
#include "variables/VisualState.h"

namespace bopper {

class AccuracyUpdate : public Component {
public:
    MatchDataAsset* match = nullptr;
    ember::vs2::VisualState* accuracyVS = nullptr;
    ClipPlayer* anim = nullptr;

    void OnNoteAccuracy();
    // Back to state 0 (None) with the pop-up stopped.
    void ResetState();

protected:
    void Start() override;
};

}  // namespace bopper
