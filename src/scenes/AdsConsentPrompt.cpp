// AdsConsentPrompt: the question's card, laid out in the reference canvas, wired to its AdsConsent.
#include "scenes/AdsConsentPrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "menus/AdsConsent.h"
#include "scenes/PanelParts.h"

namespace bopper {

AdsConsentPrompt BuildAdsConsentPrompt(SceneObject& parent) {
    AdsConsentPrompt prompt;
    SceneObject& root = parent.CreateChild("AdsConsent");
    root.SetActive(false);
    prompt.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = PanelParts::Dim;

    SceneObject& card = PanelParts::Child(root, "Card");
    PanelParts::Place(card, {0.5f, 0.5f}, {1100.0f, 640.0f});
    card.AddComponent<Image>().color = PanelParts::Card;
    prompt.focus = &PanelParts::Focus(root, card);
    PanelParts::Label(card, "Title", {0.5f, 0.86f}, {1000.0f, 90.0f}, "Personalised ads?", 60);
    PanelParts::Label(card, "Question", {0.5f, 0.7f}, {1000.0f, 70.0f},
                      "Bopper is free because it shows ads now and then.", 36);
    PanelParts::Label(card, "Meaning", {0.5f, 0.6f}, {1000.0f, 70.0f},
                      "May they be picked for you? You can change this in Settings.", 36);
    prompt.yes = &PanelParts::MakeButton(card, "Yes", {0.5f, 0.38f}, {760.0f, 100.0f}, "Yes, personalise my ads");
    prompt.no = &PanelParts::MakeButton(card, "No", {0.5f, 0.17f}, {760.0f, 100.0f}, "No, show general ads");
    prompt.focus->cancelButton = prompt.no;
    // Consent is given by choosing it, never by a key pressed at once: the focus starts on no.
    prompt.focus->firstSelected = prompt.no;

    auto& consent = root.AddComponent<AdsConsent>();
    consent._btnYes = prompt.yes;
    consent._btnNo = prompt.no;
    prompt.consent = &consent;
    return prompt;
}

}  // namespace bopper
