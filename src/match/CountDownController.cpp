// The countdown: Ready starts it, its end starts the song.
#include "match/CountDownController.h"

#include "engine/log/Log.h"

namespace bopper {

// Carries the match from the Ready state to Start by way of a clip. Awake does the wiring, and
// from then on the state change and the clip's own events drive the rest. Without a clip the end
// handler is called directly, so both ways pass through the same final steps.
void CountDownController::Awake() {
    if (!match || !match->gameState) {
        Log::Error("[CountDownController] | Awake | no match state assigned");
        return;
    }
    match->gameState->AddListener(GameState::Ready, Listener<&CountDownController::StartCountDown>());
    if (anim) {
        anim->onEvent.Add(Listener<&CountDownController::ShowStep>());
        anim->onFinished.Add(Listener<&CountDownController::OnCountDownFinish>());
    }
    if (picture) picture->SetEnabled(false);
}

void CountDownController::ShowStep(std::string_view event) {
    if (!picture) return;
    for (const Step& step : steps) {
        if (step.event != event) continue;
        picture->sprite = step.sprite;
        // A step with no sprite hides the picture, so an event can blank the screen.
        picture->SetEnabled(step.sprite != nullptr);
        return;
    }
}

void CountDownController::StartCountDown() {
    if (!anim) {
        // Nothing to wait for: the song starts at once.
        Log::Warning("[CountDownController] | StartCountDown | no countdown animation; starting now");
        OnCountDownFinish();
        return;
    }
    // Ready may come again while the clip still runs; stopping first makes the countdown begin
    // again.
    anim->Stop();
    anim->Play();
}

void CountDownController::OnCountDownFinish() {
    if (picture) picture->SetEnabled(false);
    // Done before the state changes, so the release comes ahead of whatever the Start listeners
    // do.
    if (resources) resources->ReleaseUnused();
    if (!match || !match->gameState) {
        Log::Error("[CountDownController] | OnCountDownFinish | no match state assigned: the song cannot start");
        return;
    }
    match->gameState->SetState(GameState::Start);
}

}  // namespace bopper
