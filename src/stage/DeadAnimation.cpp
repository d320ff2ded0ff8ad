// The defeat screen's frame loop and button pulse.
#include "stage/DeadAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

namespace bopper {

// Drives two independent effects, the sprite swaps of a routine and an endless tween on the home
// button, both launched in Start and ended in OnDisable. The routine uses _image without a check,
// so Start launches it only with an Image and at least one frame.
void DeadAnimation::Start() {
    _image = GetSceneObject().GetComponent<Image>();
    curIndex = 0;
    maxIndex = static_cast<int>(listAnimate.size()) - 1;
    if (!_image) {
        Log::Error("[DeadAnimation] | Start | no Image on '" + GetSceneObject().Name() + "' to show the frames");
    } else if (maxIndex < 0) {
        Log::Warning("[DeadAnimation] | Start | no frames to show on '" + GetSceneObject().Name() + "'");
    } else {
        _frameLoop = StartRoutine(PlayFrames());
    }
    if (btnHome) {
        GetEngine()
            .GetTweens()
            .ShakeScale(btnHome->GetTransform(), 0.5f, 0.1f, 10, 90.0f, true)
            .SetLoops(Tween::kEndless, LoopType::Yoyo);
    }
}

void DeadAnimation::OnDisable() {
    StopRoutine(_frameLoop);
    if (btnHome) {
        TweenManager& tweens = GetEngine().GetTweens();
        // The shake targets the transform, so it is killed by that target; endless loops never
        // finish by themselves.
        tweens.Kill(btnHome->GetTransform());
        tweens.Kill(*btnHome);
    }
}

Routine DeadAnimation::PlayFrames() {
    while (true) {
        co_await endOfFrame;
        co_await endOfFrame;
        // The list may have been shortened since the start; never read past its end.
        if (curIndex < 0 || static_cast<std::size_t>(curIndex) >= listAnimate.size()) curIndex = 0;
        if (!listAnimate.empty()) _image->sprite = listAnimate[static_cast<std::size_t>(curIndex)];
        // With three frames maxIndex is 2 and the order is 0, 1, 2, 0. Start sets maxIndex, so
        // frames appended later are not reached.
        curIndex = curIndex >= maxIndex ? 0 : curIndex + 1;
    }
}

}  // namespace bopper
