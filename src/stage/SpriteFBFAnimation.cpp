// Frame-by-frame sprites on an image.
#include "stage/SpriteFBFAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/ui/Image.h"

namespace bopper {

// Runs the animation as one coroutine, Frames, that shows a sprite, waits a frame time and moves
// on. Play stops earlier routines first, so two never drive the same image, and Stop hides the
// image as well because a cancelled routine does not reach its own hiding step.
void SpriteFBFAnimation::Play() {
    StopAllRoutines();
    _frames = StartRoutine(Frames());
}

void SpriteFBFAnimation::Stop() {
    if (image) image->SetEnabled(false);
    StopAllRoutines();
}

Routine SpriteFBFAnimation::Frames() {
    if (!image) {
        Log::Warning("[SpriteFBFAnimation] | Play | '" + GetSceneObject().Name() + "' has no image to play on");
        co_return;
    }
    // Copied once, so a change to fps takes effect at the next Play.
    int rate = fps;
    if (rate < 1) {
        Log::Warning("[SpriteFBFAnimation] | Play | '" + GetSceneObject().Name() + "' has fps " + std::to_string(fps) +
                     "; it plays at 24");
        rate = 24;
    }
    // Without this check the wrap to index 0 would read past the end of an empty list.
    if (loop && sprites.empty()) {
        Log::Warning("[SpriteFBFAnimation] | Play | '" + GetSceneObject().Name() + "' loops over no frames; nothing plays");
        image->SetEnabled(false);
        co_return;
    }
    // In double precision: a float 1/24 is a hair longer than a frame of a 24 fps clock.
    const double frameTime = 1.0 / static_cast<double>(rate);
    image->SetEnabled(true);
    _index = 0;
    for (;;) {
        // Tested before each frame: a one-shot of three sprites shows 0, 1 and 2, then ends at
        // index 3. An empty one-shot ends here at once.
        if (_index >= static_cast<int>(sprites.size())) {
            if (!loop) {
                image->SetEnabled(false);
                co_return;
            }
            _index = 0;
        }
        const Sprite* frame = sprites[_index];
        // An empty slot still takes its full frame time, so the later frames keep their timing.
        image->SetEnabled(frame != nullptr);
        if (frame) image->sprite = frame;
        co_await Seconds{frameTime};
        ++_index;
    }
}

void SpriteFBFAnimation::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<SpriteFBFAnimation>("SpriteFBFAnimation", {
        Field("sprites", &SpriteFBFAnimation::sprites),
        Field("image", &SpriteFBFAnimation::image),
        Field("fps", &SpriteFBFAnimation::fps),
        Field("loop", &SpriteFBFAnimation::loop),
    });
}

}  // namespace bopper
