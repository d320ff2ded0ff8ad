// ResultsPanel: the results card of the last session, made under the entry scene's safe area over
// whichever screen shows. Shown by its SessionResultsPanel when a session was played to its end;
// OK (Enter, Escape, A or B), a click anywhere or the next change of screen puts it away.
//
// Named elements: "ResultsPanel" (the place), "ResultsPanel/Card" (the dim veil over the screen,
// a button, with the card's focus), "ResultsPanel/Card/Box" (the card) with "Heading", "Title",
// "Score", "Accuracy", "Sick", "Good", "Bad", "Shit", "Missed" (the notes let pass),
// "Stray" (captioned "Stray presses": presses with no note to hit), "Combo", "Timing", "Best" (each a row
// with a "Name" and a "Value" label), "AdjustOffset" (the audio offset's adjustment, when offered)
// and "Close" (OK).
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
