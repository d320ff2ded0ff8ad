// CountDownController: the countdown before the song. On Ready it plays the countdown
// animation from the start; when the animation ends, loaded resources no longer used are
// released and the game state becomes Start.
//
// Holds: the shared match state (`match`), the countdown animation (`anim`, a clip player
// with the countdown as its default clip) and the resources to release (`resources`, may be
// absent), all set by the scene; and its looks, both optional: `picture`, a screen image that
// shows the step each of the animation's events names ("Three" ... "Go") from `steps` and is
// hidden before and after the countdown.
// Subscribes (when created): game state Ready -> StartCountDown; the animation's events ->
// ShowStep; the animation's end -> OnCountDownFinish.
// Publishes: game state Start.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/resources/Resources.h"
#include "match/MatchDataAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class CountDownController : public Component {
public:
    MatchDataAsset* match = nullptr;
    ClipPlayer* anim = nullptr;
    Resources* resources = nullptr;
    Image* picture = nullptr;
    struct Step {
        std::string event;
        const Sprite* sprite = nullptr;
    };
    std::vector<Step> steps;

    void StartCountDown();
    void OnCountDownFinish();
    // Shows the picture of the step named `event`; an event without a step changes nothing.
    void ShowStep(std::string_view event);

protected:
    void Awake() override;
};

}  // namespace bopper
