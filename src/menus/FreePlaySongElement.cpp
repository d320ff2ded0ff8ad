// One entry of the free-play list.
#include "menus/FreePlaySongElement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/FitOneLine.h"

#include <algorithm>
#include <string>

namespace bopper {

// Shows one song model and animates its title while enabled. InjectData may be called again with
// another model, as it sets the labels and the icon afresh. OnEnable and OnDisable form a pair
// around the title's scale: the first saves it and starts the shake, the second stops the shake
// and puts it back.
void FreePlaySongElement::Awake() {
    if (!button) button = GetSceneObject().GetComponent<Button>();
}

void FreePlaySongElement::InjectData(const FreePlaySongModel& model) {
    _model = model;
    if (title) {
        const auto* rect = title->GetSceneObject().GetComponent<RectTransform>();
        title->text = rect ? FitOneLine(model.title(), rect->Size().x, title->fontSize) : model.title();
    }
    if (personalScore) personalScore->text = std::to_string(model.savedScore());
    if (!charIcon) return;
    charIcon->sprite = store && !model.charIcon().empty() ? SpriteAtlas::Find(*store, model.charIcon()) : nullptr;
    charIcon->SetEnabled(charIcon->sprite != nullptr);
    if (!charIcon->sprite) return;
    // Must come before the shrinking below, which starts from the size set here; otherwise a
    // repeated call would work on an already reduced size.
    charIcon->SetNativeSize();
    // A picture larger than its place is shown smaller, its shape kept.
    if (auto* rect = charIcon->GetSceneObject().GetComponent<RectTransform>()) {
        const Vector2 size = rect->sizeDelta;
        if (size.x > 0.0f && size.y > 0.0f) {
            // The 1 keeps small pictures from being enlarged. A 220 by 110 picture in a 110 by 110
            // place gets 0.5 and becomes 110 by 55.
            const float scale = std::min({1.0f, iconMaxSize.x / size.x, iconMaxSize.y / size.y});
            rect->sizeDelta = Vector2{size.x * scale, size.y * scale};
        }
    }
}

void FreePlaySongElement::OnEnable() {
    if (!title) return;
    // Saved before the shake begins to change it.
    _titleScale = title->GetTransform().localScale;
    GetEngine()
        .GetTweens()
        .ShakeScale(title->GetTransform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
        .SetLoops(Tween::kEndless, LoopType::Yoyo);
}

void FreePlaySongElement::OnDisable() {
    if (!title) return;
    TweenManager* tweens = TweenManager::For(GetEngine());
    if (tweens) tweens->Kill(title->GetTransform());
    // Restored after the kill; a scale left from mid-shake would be saved as the title's own at
    // the next OnEnable.
    title->GetTransform().localScale = _titleScale;
}

}  // namespace bopper
