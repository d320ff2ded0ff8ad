// The confirm burst: a frame every 1/24 s, then hidden.
#include "stage/FlyingArrowConfirmAnim.h"

#include "engine/reflect/ComponentFactory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace bopper {

namespace {
// Plays a one-shot run of sprites: Play and Stop act at once, while the routine started on
// enabling polls every frame and calls Advance when the current sprite's time is up. The tolerance
// keeps rounding from putting off a sprite that is due right now by a whole frame.
constexpr double kDueTolerance = 1e-9;
}

void FlyingArrowConfirmAnim::OnEnable() { _animCorou = StartRoutine(Frames()); }

Routine FlyingArrowConfirmAnim::Frames() {
    for (;;) {
        co_await NextFrame{};
        // A frame's wait is due from the next frame on, once its 1/24 s have passed.
        const Time& time = GetTime();
        if (_playing && time.frameCount > _shownIn && time.time + kDueTolerance >= _nextAt) Advance();
    }
}

void FlyingArrowConfirmAnim::Show(bool visible) {
    if (_spriteRenderer) _spriteRenderer->SetEnabled(visible);
}

void FlyingArrowConfirmAnim::Play() {
    _playing = false;
    _index = 0;
    if (!_spriteRenderer) return;
    Show(true);
    // Advance increments first, so -1 makes it show sprite 0; with no sprites it hides the
    // renderer and ends the burst at once.
    _index = -1;
    _playing = true;
    Advance();
}

void FlyingArrowConfirmAnim::Advance() {
    ++_index;
    if (_index >= static_cast<int>(_sprites.size())) {
        Show(false);
        _playing = false;
        return;
    }
    _spriteRenderer->sprite = _sprites[_index];
    // Counted from now, not from the previous due time: at 60 fps a sprite shown at 0 s is due at
    // 0.0417 s but replaced at 0.05 s.
    _nextAt = GetTime().time + _waitForSeconds;
    _shownIn = GetTime().frameCount;
}

void FlyingArrowConfirmAnim::Stop() {
    Show(false);
    _playing = false;
}

void FlyingArrowConfirmAnim::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<FlyingArrowConfirmAnim>(
        "FlyingArrowConfirmAnim", {Field("_sprites", &FlyingArrowConfirmAnim::_sprites),
                                   Field("_spriteRenderer", &FlyingArrowConfirmAnim::_spriteRenderer)});
}

}  // namespace bopper
