// MovingTextHelper: measuring the name once and moving the two copies every frame.
#include "framework/MovingTextHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace GFramework::Helper {

void MovingTextHelper::Place(bopper::Text* label, bopper::Vector2 position) {
    if (!label) return;
    bopper::SceneObject& object = label->GetSceneObject();
    if (auto* rect = object.GetComponent<bopper::RectTransform>()) {
        rect->anchoredPosition = position;
    } else {
        bopper::Transform& t = object.GetTransform();
        t.localPosition = {position.x, position.y, t.localPosition.z};
    }
}

void MovingTextHelper::SetSongNameAndInit(const std::string& name) {
    songName = name;
    if (!text1) {
        bopper::Log::Warning("[MovingTextHelper] | SetSongNameAndInit | " + GetSceneObject().Name() + " has no first label");
        return;
    }
    text1->text = name;
    if (text2) text2->text = name;
    textWidth = text1->PreferredWidth();
    v2Text1 = {0.0f, 0.0f};
    v2Text2 = {textWidth, 0.0f};
    Place(text1, v2Text1);
    Place(text2, v2Text2);
    // Without a rectangle of its own there is no box to overflow: the name stays still.
    const auto* box = GetSceneObject().GetComponent<bopper::RectTransform>();
    bNeedScroll = box != nullptr && textWidth > box->Size().x;
    text1->GetSceneObject().SetActive(true);
    if (text2) text2->GetSceneObject().SetActive(bNeedScroll);
    bInitDone = true;
}

void MovingTextHelper::Update() {
    if (!bInitDone || !bNeedScroll) return;
    v2Text1.x -= 1.0f;
    v2Text2.x -= 1.0f;
    // A copy that has left by a whole width goes two widths on, so it lands exactly one width
    // behind the other (a jump to +width would leave the pair a fraction of a unit apart more).
    if (v2Text1.x < -textWidth) v2Text1.x += 2.0f * textWidth;
    if (v2Text2.x < -textWidth) v2Text2.x += 2.0f * textWidth;
    Place(text1, v2Text1);
    Place(text2, v2Text2);
}

}  // namespace GFramework::Helper
