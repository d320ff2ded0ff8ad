// RatingPrompt: the rating prompt's objects, made hidden under the entry scene's canvas (or its
// safe area) for the entry scene to open: a dim over the screen, a card with the question and
// three buttons, and keyboard focus (Escape or B is the close button).
#pragma once

namespace bopper {

class Button;
class FocusScope;
class Rating;
class SceneObject;

struct RatingPrompt {
    // "Rating": the dim, hidden until Rating::Open.
    SceneObject* root = nullptr;
    Rating* rating = nullptr;
    Button* rate5Star = nullptr;       // "Rating/Card/Rate5Star"
    Button* rateUnder5Star = nullptr;  // "Rating/Card/RateUnder5Star"
    Button* close = nullptr;           // "Rating/Card/Close"
    FocusScope* focus = nullptr;
};

RatingPrompt BuildRatingPrompt(SceneObject& parent);

}  // namespace bopper
