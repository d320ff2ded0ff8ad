// HealthUpdate: the health bar. It shows the player's health as a bar filled between 10 % and
// 90 %, moves the divider knob to the boundary, and turns each singer's icon to its losing look
// when that singer is far behind.
//
// Holds (set by the scene before the first frame): `health`, the match state's float child
// "health" (0 to 2); `progressImage`, the bar (a filled Image); `knob`, the divider, placed by its
// anchors; `_vsPlayer1` and `_vsPlayer2`, the icons' visual states (0 normal, 1 losing);
// `_iconPlayer1Fun`, `_iconPlayer1Sad`, `_iconPlayer2Fun`, `_iconPlayer2Sad`, the icons' images.
// Any of the visuals may be absent; the others still follow the health.
// Subscribes (when it starts): the health's change -> RefreshScore. The bar is drawn only when
// the health changes, never at start.
// Publishes nothing; it changes only its own visuals.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "variables/NumberAssets.h"
#include "variables/VisualState.h"

namespace bopper {

class HealthUpdate : public Component {
public:
    ember::va2::FloatAsset* health = nullptr;
    Image* progressImage = nullptr;
    RectTransform* knob = nullptr;
    ember::vs2::VisualState* _vsPlayer1 = nullptr;
    Image* _iconPlayer1Fun = nullptr;
    Image* _iconPlayer1Sad = nullptr;
    ember::vs2::VisualState* _vsPlayer2 = nullptr;
    Image* _iconPlayer2Fun = nullptr;
    Image* _iconPlayer2Sad = nullptr;

    // The two singers' icons (player 1's then player 2's), from the characters of the stage.
    void SetHealthIcon(const Sprite* p1Fun, const Sprite* p1Sad, const Sprite* p2Fun, const Sprite* p2Sad);
    // Redraws bar, knob and icons from the current health.
    void RefreshScore();

protected:
    void Start() override;
};

}  // namespace bopper
