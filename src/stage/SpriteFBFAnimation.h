// SpriteFBFAnimation: plays a list of sprites frame by frame on a screen image at a fixed frame
// rate (game time), once or looping. An empty slot hides the image for that frame; a one-shot
// animation ends hidden.
//
// Set by the author: `sprites`, `image`, `fps` (24 by default; a value below 1 plays at 24 with
// a warning), `loop` (a looping animation needs at least one frame: without any it hides the
// image and plays nothing, with a warning).
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <vector>

namespace bopper {

class Image;
class Sprite;

class SpriteFBFAnimation : public Component {
public:
    std::vector<const Sprite*> sprites;
    Image* image = nullptr;
    std::int32_t fps = 24;
    bool loop = false;

    // Stops every routine of the component and plays from the first frame.
    void Play();
    // Hides the image and stops every routine of the component.
    void Stop();

    bool IsPlaying() const { return IsRoutineRunning(_frames); }
    // The frame shown now, counted from 0.
    int FrameIndex() const { return _index; }

    // For ComponentFactory (see RegisterFrameAnimationComponents).
    static void RegisterType();

private:
    Routine Frames();

    RoutineHandle _frames;
    int _index = 0;
};

}  // namespace bopper
