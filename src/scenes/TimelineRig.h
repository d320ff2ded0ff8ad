// TimelineRig: the match timeline and its builder on one scene object, wired to the
// match state — the part of the match scene that turns a chart into events.
#pragma once

#include "engine/core/SceneManager.h"
#include "match/BeatController.h"
#include "match/BopperTimeMachine.h"

namespace bopper {

struct TimelineRig {
    BopperTimeMachine* timeline = nullptr;
    BeatController* beat = nullptr;
};

// Adds the rig to the active scene. The object wakes only once its fields are set,
// so the timeline's subscriptions see the match state.
TimelineRig CreateTimelineRig(SceneManager& scenes, MatchDataAsset& match);

}  // namespace bopper
