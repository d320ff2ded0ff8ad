// ArrowKeyInput: the feel of the lanes. Every press of a lane key (the opponent's automatic
// presses too) asks the match flow for a vibration; a release fades that lane's hit zone back;
// every judgement lights its lane's hit zone in the judgement's colour.
//
// Holds (set by the scene): `_match`; `_tapZoneHighLights` (the hit zones, indexed by lane:
// the player's four, left, down, up, right; lanes without an entry are skipped); `_vibrate`, the
// match flow's vibration — the scene sets it to the GameController's Vibrate:
//     arrowKeyInput._vibrate = gameController.Listener<&GameController::Vibrate>();
// (left empty, presses vibrate nothing).
// Subscribes, only with at least one hit zone: (when created) every lane key -> OnKeyStatus;
// (when it starts) the judgement event -> OnNoteAccuracy.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "match/MatchDataAsset.h"

#include <vector>

namespace bopper {

class TapZoneHighLight;

class ArrowKeyInput : public Component {
public:
    MatchDataAsset* _match = nullptr;
    Delegate<void()> _vibrate;
    std::vector<TapZoneHighLight*> _tapZoneHighLights;

    void OnKeyStatus(int key, bool isDown);
    void OnNoteAccuracy();

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    TapZoneHighLight* Zone(int lane) const;
};

}  // namespace bopper
