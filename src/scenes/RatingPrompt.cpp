// RatingPrompt: the prompt's card, laid out in the reference canvas, wired to its Rating.
#include "scenes/RatingPrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "menus/Rating.h"
#include "scenes/PanelParts.h"

namespace bopper {

RatingPrompt BuildRatingPrompt(SceneObject& parent) {
    RatingPrompt prompt;
    SceneObject& root = parent.CreateChild("Rating");
    // Hidden before anything is added: the prompt binds its buttons when first shown.
    root.SetActive(false);
    prompt.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = PanelParts::Dim;

    SceneObject& card = PanelParts::Child(root, "Card");
    PanelParts::Place(card, {0.5f, 0.5f}, {1000.0f, 640.0f});
    card.AddComponent<Image>().color = PanelParts::Card;
    prompt.focus = &PanelParts::Focus(root, card);
    PanelParts::Label(card, "Title", {0.5f, 0.86f}, {900.0f, 90.0f}, "Enjoying Bopper?", 60);
    PanelParts::Label(card, "Question", {0.5f, 0.72f}, {900.0f, 70.0f}, "Tell us how many stars it is worth", 38);
    prompt.rate5Star = &PanelParts::MakeButton(card, "Rate5Star", {0.5f, 0.55f}, {560.0f, 100.0f}, "5 stars");
    prompt.rateUnder5Star =
        &PanelParts::MakeButton(card, "RateUnder5Star", {0.5f, 0.35f}, {560.0f, 100.0f}, "Fewer stars");
    prompt.close = &PanelParts::MakeButton(card, "Close", {0.5f, 0.14f}, {360.0f, 90.0f}, "Not now");
    prompt.focus->cancelButton = prompt.close;
    prompt.focus->firstSelected = prompt.rate5Star;
    // Over the screens: it keeps the keys from the screen it opened with, even one shown after it.
    prompt.focus->priority = 1;

    auto& rating = root.AddComponent<Rating>();
    rating._btnRate5Star = prompt.rate5Star;
    rating._btnRateUnder5Star = prompt.rateUnder5Star;
    rating._btnClose = prompt.close;
    prompt.rating = &rating;
    return prompt;
}

}  // namespace bopper
