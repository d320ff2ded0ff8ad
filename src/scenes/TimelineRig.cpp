// Assembling the timeline and its builder.
#include "scenes/TimelineRig.h"

#include "engine/core/SceneObject.h"

namespace bopper {

// Assembles the rig on an inactive object, because a component added to an active one would wake
// inside AddComponent, before its match pointer is set.
TimelineRig CreateTimelineRig(SceneManager& scenes, MatchDataAsset& match) {
    SceneObject& object = scenes.CreateObject("Timeline");
    object.SetActive(false);
    TimelineRig rig;
    rig.timeline = &object.AddComponent<BopperTimeMachine>();
    rig.timeline->match = &match;
    rig.beat = &object.AddComponent<BeatController>();
    rig.beat->match = &match;
    object.SetActive(true);
    return rig;
}

}  // namespace bopper
