// BackgroundFade: fades an image's colour to a target over a fixed time, one step per frame —
// the menus' background layers following the card or week in view. Asking for the target it
// already has does nothing; a new target stops the running fade and starts a linear one from the
// image's present colour, which ends exactly on the target.
//
// Holds: the image (the one on its own object when not set), the fade's length in seconds.
// Steps on the frame's scaled time; allocates nothing.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace bopper {

class Image;

class BackgroundFade : public Component {
public:
    Image* image = nullptr;
    float seconds = 1.0f;

    // The colour the image is fading to (or has reached); the image's own until the first FadeTo.
    Color Target() const { return _target; }
    bool IsFading() const { return _fading; }
    void FadeTo(Color target);

protected:
    void Awake() override;
    void Update() override;

private:
    Color _target{};
    Color _from{};
    float _t = 0.0f;
    bool _fading = false;
    bool _hasTarget = false;
};

}  // namespace bopper
