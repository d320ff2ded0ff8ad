// The score label follows the score.
#include "stage/ScoreUpdate.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"

#include <string>

namespace bopper {

// Rewrites the label from the score's change event; Start itself writes no text, and without a
// score or event it logs an error and subscribes to nothing.
void ScoreUpdate::Start() {
    if (!score || !score->onChange) {
        Log::Error("[ScoreUpdate] | Start | no score value with a change event assigned");
        return;
    }
    score->onChange->AddListener(Listener<&ScoreUpdate::RefreshScore>());
}

void ScoreUpdate::RefreshScore() {
    if (score && text) text->text = std::to_string(score->Value());
}

}  // namespace bopper
