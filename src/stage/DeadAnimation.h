// DeadAnimation: the defeat screen's moving picture and pulsing home button. It shows its frames
// in a loop, a new one every second rendered frame (the first after two frames), and shakes the
// home button's scale without end, back and forth.
//
// Holds (set by the scene before the first frame): `listAnimate`, the frames; `btnHome`, the home
// button's rectangle (may be absent). The Image on the same object shows the frames.
// When it starts: takes its image, starts the frame loop and the button's shake. When it is
// disabled: the button's tweens are killed where they stand and the frame loop ends; neither
// starts again (the screen is shown once per match).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace bopper {

class DeadAnimation : public Component {
public:
    std::vector<const Sprite*> listAnimate;
    RectTransform* btnHome = nullptr;

    // The next frame to show and the last index of listAnimate.
    int curIndex = 0;
    int maxIndex = -1;

protected:
    void Start() override;
    void OnDisable() override;

private:
    Routine PlayFrames();

    Image* _image = nullptr;
    EndOfFrame endOfFrame;
    RoutineHandle _frameLoop;
};

}  // namespace bopper
