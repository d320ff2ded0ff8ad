// FlyingArrowConfirmAnim: the short burst of sprites on a lane's hit zone when a note of that
// lane is judged (hold checks included, on both sides). Play shows the first frame at once and
// then one frame every 1/24 s of game time; the burst always ends hidden. A new Play restarts it
// from the first frame; Stop (the lane's key let go) hides it.
//
// Set by the author: `_sprites` (the frames) and `_spriteRenderer` (the world-space renderer
// that shows them; without one nothing plays).
// The frames advance in one routine the component runs for as long as its object is active
// (`_animCorou`), so a burst allocates nothing however often the lane is hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <vector>

namespace bopper {

class Sprite;
class SpriteRenderer;

class FlyingArrowConfirmAnim : public Component {
public:
    // The time each frame shows: 1/24 s (in double precision, so that it is not a hair longer than
    // a frame of a 24 fps clock).
    static constexpr double _waitForSeconds = 1.0 / 24.0;

    std::vector<const Sprite*> _sprites;
    SpriteRenderer* _spriteRenderer = nullptr;

    // Restarts the burst from its first frame.
    void Play();
    // Hides the renderer and ends the burst.
    void Stop();

    bool IsPlaying() const { return _playing; }
    // The frame shown now, counted from 0.
    int FrameIndex() const { return _index; }

    // For ComponentFactory (see RegisterFrameAnimationComponents).
    static void RegisterType();

protected:
    void OnEnable() override;

private:
    Routine Frames();
    void Show(bool visible);
    void Advance();

    RoutineHandle _animCorou;
    bool _playing = false;
    int _index = 0;
    double _nextAt = 0.0;        // game time from which the next frame is due
    std::int64_t _shownIn = 0;   // frame in which the current sprite went up
};

}  // namespace bopper
