// TapZoneHighLight: one player lane's hit zone, which flashes in the colour of each judgement of
// its lane and fades back to `none` when the lane's key is let go. A fade moves the image's
// colour from where it is to the target in 0.175 s of game time, one step at once and one at the
// end of every frame; a new highlight or stop replaces the running fade.
//
// Set by the author: `_image` (the zone's image), `_colorSet`, and optionally `_spriteRenderer`, a
// world-space glow that shows the image's colour as it fades. The ArrowKeyInput calls
// SetTargetResult with every judgement of the lane and StopHighLight when its key is released.
// The fade is stepped by one routine the component runs for as long as its object is active
// (`_lerpCorou`), so a highlight allocates nothing.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/routine/RoutineHandle.h"
#include "match/MatchTypes.h"

namespace bopper {

class Image;
class SpriteRenderer;

class TapZoneHighLight : public Component {
public:
    // The colour of each judgement.
    struct ColorSet {
        Color none{1.0f, 1.0f, 1.0f, 0.0f};
        Color miss{0.55f, 0.2f, 0.2f, 0.8f};
        Color shit{0.6f, 0.4f, 0.2f, 0.8f};
        Color bad{0.85f, 0.75f, 0.25f, 0.8f};
        Color good{0.35f, 0.85f, 0.35f, 0.85f};
        Color sick{0.45f, 0.9f, 1.0f, 0.9f};
    };

    // How long a fade takes: 0.175 s.
    static constexpr float _inTime = 0.175f;

    Image* _image = nullptr;
    ColorSet _colorSet;
    SpriteRenderer* _spriteRenderer = nullptr;

    // Miss to Sick: fade to that colour. Hold: nothing. None: the target becomes `none`, no fade.
    void SetTargetResult(InputResult inputResult);
    // Replaces the running fade with one to the target colour.
    void HighLight();
    // Replaces the running fade with one to `none`, which becomes the target.
    void StopHighLight();

    Color targetColor() const { return _targetColor; }
    bool IsFading() const { return _fading; }

    // For ComponentFactory (see RegisterFrameAnimationComponents).
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine Fades();
    void FadeTo(Color color);
    void StepFade();
    void ShowColour(Color colour);

    Color _targetColor;
    RoutineHandle _lerpCorou;
    bool _fading = false;
    Color _from;
    Color _to;
    float _t = 0.0f;
};

}  // namespace bopper
