// AdsConsentPrompt: the personalised-ads question's objects, made hidden under the entry scene's
// safe area for the entry scene to open: a dim over the screen, a card with the question, a line
// on what it means and two buttons, and keyboard focus (Escape or B answers no).
#pragma once

namespace bopper {

class AdsConsent;
class Button;
class FocusScope;
class SceneObject;

struct AdsConsentPrompt {
    // "AdsConsent": the dim, hidden until AdsConsent::Open.
    SceneObject* root = nullptr;
    AdsConsent* consent = nullptr;
    Button* yes = nullptr;  // "AdsConsent/Card/Yes"
    Button* no = nullptr;   // "AdsConsent/Card/No"
    FocusScope* focus = nullptr;
};

AdsConsentPrompt BuildAdsConsentPrompt(SceneObject& parent);

}  // namespace bopper
