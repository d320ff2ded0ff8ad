// KeyInputVS: the looks of the lanes as keys change and notes are judged. A player lane's button
// shows its pressed look while its key is down; every judgement of Shit or better (hold checks
// included, on both sides) plays the confirm burst of its lane, and letting go of a key stops it.
//
// Holds (set by the scene): `_match`; `_vsPress` (the pressed look of the player's four lane
// buttons: state 0 up, 1 down); `_player1ConfirmAnims` and `_player2ConfirmAnims` (the confirm
// bursts of the player's and the opponent's lanes, left, down, up, right). Empty slots are skipped.
// Subscribes (when created): every lane key -> RefreshView; the judgement event -> OnNoteInputResult.
#pragma once

#include "engine/core/Component.h"
#include "match/MatchDataAsset.h"

#include <array>

namespace ember::vs2 {
class VisualState;
}

namespace bopper {

class FlyingArrowConfirmAnim;

class KeyInputVS : public Component {
public:
    MatchDataAsset* _match = nullptr;
    std::array<ember::vs2::VisualState*, 4> _vsPress{};
    std::array<FlyingArrowConfirmAnim*, 4> _player1ConfirmAnims{};
    std::array<FlyingArrowConfirmAnim*, 4> _player2ConfirmAnims{};

    void RefreshView(int index, bool isDown);
    void OnNoteInputResult();

    // The confirm burst of lane 0 to 7, or nullptr.
    FlyingArrowConfirmAnim* ConfirmAnim(int lane) const;

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;
};

}  // namespace bopper
