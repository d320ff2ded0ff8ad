// Pressed looks and confirm bursts of the lanes.
#include "match/KeyInputVS.h"

#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "variables/VisualState.h"

namespace bopper {

// Connects lane visuals to two sources: key changes drive the pressed look and stop a burst,
// judgements start one. Both paths find the burst through ConfirmAnim, which gives nullptr for an
// empty slot or a lane outside 0 to 7. The match state and its judgement event must be assigned
// before Awake, or neither listener is attached.
void KeyInputVS::Awake() {
    if (!_match || !_match->noteInputAccuracy) {
        Log::Error("[KeyInputVS] | Awake | no match state assigned");
        return;
    }
    _match->AddListener_KeyInput(Listener<&KeyInputVS::RefreshView>());
    _match->noteInputAccuracy->AddListener(Listener<&KeyInputVS::OnNoteInputResult>());
}

FlyingArrowConfirmAnim* KeyInputVS::ConfirmAnim(int lane) const {
    if (lane >= 0 && lane < 4) return _player1ConfirmAnims[lane];
    // Opponent lanes are stored from 0, so lane 6 reads entry 2.
    if (lane >= 4 && lane < 8) return _player2ConfirmAnims[lane - 4];
    return nullptr;
}

void KeyInputVS::RefreshView(int index, bool isDown) {
    if (index >= 0 && index < 4 && _vsPress[index]) _vsPress[index]->state(isDown ? 1 : 0);
    // A press leaves the burst alone, because the judgement may already be playing it.
    if (isDown) return;
    if (FlyingArrowConfirmAnim* anim = ConfirmAnim(index)) anim->Stop();
}

void KeyInputVS::OnNoteInputResult() {
    const NoteInputAccuracyEvent& judgement = *_match->noteInputAccuracy;
    if (judgement.data < InputResult::Shit) return;  // None and Miss play nothing
    if (FlyingArrowConfirmAnim* anim = ConfirmAnim(judgement.key)) anim->Play();
}

void KeyInputVS::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<KeyInputVS>("KeyInputVS", {
        Field("_match", &KeyInputVS::_match),
        Field("_vsPress", &KeyInputVS::_vsPress),
        Field("_player1ConfirmAnims", &KeyInputVS::_player1ConfirmAnims),
        Field("_player2ConfirmAnims", &KeyInputVS::_player2ConfirmAnims),
    });
}

}  // namespace bopper
