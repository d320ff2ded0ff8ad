// ResultsPanel: the results card of the last session, made under the entry scene's safe area at
// its right side, beside whichever screen shows (clear of the mode buttons in the middle and the
// option panel on the left). Shown by its SessionResultsPanel when a session was played to its
// end; a click on it puts it away.
//
// Named elements: "ResultsPanel" (the place), "ResultsPanel/Card" (the card and its button) with
// "Heading", "Title", "Score", "Accuracy", "Sick", "Good", "Bad", "Shit", "Miss", "Combo",
// "Best" (each a row with a "Name" and a "Value" label) and "Hint".
#pragma once

namespace bopper {

class SceneObject;
class SessionResultsPanel;

struct ResultsPanel {
    SceneObject* root = nullptr;
    SceneObject* card = nullptr;
    SessionResultsPanel* panel = nullptr;
};

ResultsPanel BuildResultsPanel(SceneObject& parent);

}  // namespace bopper
