// ScoreUpdate: the score label. It shows the match score as a plain decimal integer whenever the
// score changes.
//
// Holds (set by the scene before the first frame): `score`, the match state's integer child
// "score"; `text`, the label.
// Subscribes (when it starts): the score's change -> RefreshScore.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "variables/NumberAssets.h"

namespace bopper {

class ScoreUpdate : public Component {
public:
    ember::va2::IntAsset* score = nullptr;
    Text* text = nullptr;

    void RefreshScore();

protected:
    void Start() override;
};

}  // namespace bopper
