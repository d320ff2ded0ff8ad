// AnimNodeTM: a timeline event that changes a singer's animation — which singer, and the
// neutral animation command ("idle", "singLEFT", ...) to turn into that character's state.
#pragma once

#include "match/MatchTypes.h"
#include "match/TimeNode.h"

#include <string_view>

namespace bopper {

class AnimNodeTM : public TimeNode {
public:
    // `animName` must outlive the node; the handlers pass the static command names.
    AnimNodeTM(float triggerTime, Callback callBack, PlayerType player, std::string_view animName)
        : TimeNode(triggerTime, std::move(callBack)), player(player), animName(animName) {}

    const PlayerType player;
    const std::string_view animName;

    std::string_view KindName() const override { return "AnimNodeTM"; }
};

}  // namespace bopper
