// CountDownController: the countdown before the song. On Ready it plays the countdown
// animation from the start; when the animation ends, loaded resources no longer used are
// released and the game state becomes Start.
//
// Holds: the shared match state (`match`), the countdown animation (`anim`, a clip player
// with the countdown as its default clip) and the resources to release (`resources`, may be
// absent), all set by the scene.
// Subscribes (when created): game state Ready -> StartCountDown; the animation's end ->
// OnCountDownFinish.
// Publishes: game state Start.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ClipPlayer.h"
#include "engine/resources/Resources.h"
#include "match/MatchDataAsset.h"

namespace bopper {

class CountDownController : public Component {
public:
    MatchDataAsset* match = nullptr;
    ClipPlayer* anim = nullptr;
    Resources* resources = nullptr;

    void StartCountDown();
    void OnCountDownFinish();

protected:
    void Awake() override;
};

}  // namespace bopper
