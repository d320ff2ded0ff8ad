// Vibration on presses, hit-zone highlights on judgements and releases.
#include "match/ArrowKeyInput.h"

#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "stage/TapZoneHighLight.h"

namespace bopper {

// Connects the match's key and judgement events to the lanes' feedback. A press triggers the
// vibration, a judgement lights the hit zone of its lane, and a release ends that light. With no
// hit zones nothing is subscribed, so presses do not vibrate either.
void ArrowKeyInput::Awake() {
    if (_tapZoneHighLights.empty()) return;
    if (!_match) {
        Log::Error("[ArrowKeyInput] | Awake | no match state assigned");
        return;
    }
    _match->AddListener_KeyInput(Listener<&ArrowKeyInput::OnKeyStatus>());
}

void ArrowKeyInput::Start() {
    if (_tapZoneHighLights.empty() || !_match || !_match->noteInputAccuracy) return;
    _match->noteInputAccuracy->AddListener(Listener<&ArrowKeyInput::OnNoteAccuracy>());
}

// Gives nullptr for a lane without a zone, such as lane 5 with four zones; an entry may itself be
// null, so callers test the result.
TapZoneHighLight* ArrowKeyInput::Zone(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(_tapZoneHighLights.size())) return nullptr;
    return _tapZoneHighLights[lane];
}

void ArrowKeyInput::OnKeyStatus(int key, bool isDown) {
    if (isDown) {
        // The delegate may be unset, or its target may be gone by the time a key is pressed, so
        // both are tested.
        if (_vibrate && _vibrate.IsAlive()) _vibrate();
        return;
    }
    if (TapZoneHighLight* zone = Zone(key)) zone->StopHighLight();
}

void ArrowKeyInput::OnNoteAccuracy() {
    // The event carries no arguments, so the judgement is read from the event object. `_match`
    // needs no test here because Start subscribes only when it is set.
    const NoteInputAccuracyEvent& judgement = *_match->noteInputAccuracy;
    if (TapZoneHighLight* zone = Zone(judgement.key)) zone->SetTargetResult(judgement.data);
}

// `_vibrate` is not in the table, so it has to be set in code.
void ArrowKeyInput::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<ArrowKeyInput>("ArrowKeyInput", {
        Field("_match", &ArrowKeyInput::_match),
        Field("_tapZoneHighLights", &ArrowKeyInput::_tapZoneHighLights),
    });
}

}  // namespace bopper
